/*
 * Runs every folder's registration function once against the global type registry and remembers
 * which folder each class came from. After each folder's call, Note walks the whole registry and
 * labels the classes that have no label yet, so each Register call must be followed directly by
 * its own Note. RegisteredFolder answers from the map this leaves behind.
 */
#include "app/RegisterAll.h"

#include "ai/behaviours/RegisterTypes.h"
#include "ai/core/RegisterTypes.h"
#include "app/RegisterTypes.h"
#include "engine/RegisterTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/combat/RegisterTypes.h"
#include "game/mission/RegisterTypes.h"
#include "pause/RegisterTypes.h"
#include "player/RegisterTypes.h"
#include "presentation/RegisterTypes.h"

#include <unordered_map>

namespace ft
{
namespace
{
std::unordered_map<const TypeInfo*, std::string_view>& Folders()
{
    // The map stores views, not copies, so a folder name must outlive it; the string literals
    // passed below do.
    static std::unordered_map<const TypeInfo*, std::string_view> folders;
    return folders;
}

// Every class registered so far and not yet placed came from `folder`.
void Note(const TypeRegistry& r, std::string_view folder)
{
    // emplace leaves an existing entry alone: a class noted as "engine" keeps that folder when
    // later passes meet it again.
    for (const TypeInfo* type : r.All())
        Folders().emplace(type, folder);
}
} // namespace

std::string_view RegisteredFolder(const TypeInfo* type)
{
    // find, unlike operator[], adds no entry for an unknown class.
    auto it = Folders().find(type);
    return it == Folders().end() ? std::string_view() : it->second;
}

void RegisterAllTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Lower folders first, so base classes are known before the classes built on them.
    TypeRegistry& r = TypeRegistry::Global();
    RegisterEngineTypes(r);
    Note(r, "engine");
    RegisterAiCoreTypes(r);
    Note(r, "ai/core");
    RegisterAiBehavioursTypes(r);
    Note(r, "ai/behaviours");
    RegisterMissionTypes(r);
    Note(r, "game/mission");
    RegisterCombatTypes(r);
    Note(r, "game/combat");
    RegisterPlayerTypes(r);
    Note(r, "player");
    RegisterPauseTypes(r);
    Note(r, "pause");
    RegisterPresentationTypes(r);
    Note(r, "presentation");
    RegisterAppTypes(r);
    Note(r, "app");
}
} // namespace ft
