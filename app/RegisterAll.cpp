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

namespace ft
{
void RegisterAllTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Lower folders first, so base classes are known before the classes built on them.
    TypeRegistry& r = TypeRegistry::Global();
    RegisterEngineTypes(r);
    RegisterAiCoreTypes(r);
    RegisterAiBehavioursTypes(r);
    RegisterMissionTypes(r);
    RegisterCombatTypes(r);
    RegisterPlayerTypes(r);
    RegisterPauseTypes(r);
    RegisterPresentationTypes(r);
    RegisterAppTypes(r);
}
} // namespace ft
