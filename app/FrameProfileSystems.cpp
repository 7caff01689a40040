/*
 * Gives the frame profile two functions that sort a frame's work into named systems. Component
 * types go by the folder they are registered under, or by type name when that folder is "engine";
 * frame hooks go by their class. Both sides use names such as "physics" and "ui", so the spelling
 * has to stay the same in both.
 */
#include "app/FrameProfileSystems.h"

#include "app/Autopilot.h"
#include "app/RegisterAll.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/app/Ads.h"
#include "engine/app/FrameProfile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

#include <string>
#include <string_view>

namespace ft
{
namespace
{
// The engine's components by what they drive.
const char* EngineSystem(std::string_view type)
{
    // Names must match the type name exactly. A type without a row counts as "render", so a new
    // engine component that does other work needs a row here.
    static const std::pair<std::string_view, const char*> table[] = {
        {"RigidBody", "physics"},       {"Collider", "physics"},         {"BoxCollider", "physics"},
        {"SphereCollider", "physics"},  {"CapsuleCollider", "physics"},  {"MeshCollider", "physics"},
        {"CharacterController", "physics"},
        {"NavAgent", "navigation"},     {"NavLink", "navigation"},       {"NavMeshSurface", "navigation"},
        {"AudioSource", "audio"},       {"AudioListener", "audio"},
        {"ClipPlayer", "animation"},    {"Animator", "animation"},
        {"RectTransform", "ui"},        {"Canvas", "ui"},                {"CanvasScaler", "ui"},
        {"Image", "ui"},                {"Button", "ui"},                {"FloatingJoystick", "ui"},
        {"StartEvents", "ui"},
    };
    for (const auto& [name, system] : table)
        if (name == type)
            return system;
    return "render"; // cameras, lights, renderers, projectors, render settings
}

// "ai/" is a prefix and covers folders such as "ai/core"; the other names must match whole, so a
// subfolder of "game/mission" would count as "other".
const char* FolderSystem(std::string_view folder)
{
    if (folder.starts_with("ai/"))
        return "agents";
    if (folder == "game/mission")
        return "mission";
    if (folder == "game/combat")
        return "combat";
    if (folder == "player")
        return "player";
    if (folder == "pause")
        return "ui";
    if (folder == "presentation")
        return "presentation";
    if (folder == "app")
        return "app";
    return "other";
}
} // namespace

void UseGameSystems(FrameProfile& profile)
{
    profile.componentSystem = [](FrameProfile& p, const TypeInfo* type) {
        // Tested first because the lines below read the type's name; without a type the answer is
        // 0 and no system is named.
        if (!type)
            return 0;
        const std::string_view folder = RegisteredFolder(type);
        return p.System(folder == "engine" ? EngineSystem(type->name) : FolderSystem(folder));
    };
    profile.hookSystem = [](FrameProfile& p, const FrameHooks& h) {
        // The casts work on a pointer because a failed pointer cast gives null, where a reference
        // cast would throw. The first match wins, and a derived class counts as its base.
        const FrameHooks* hook = &h;
        if (dynamic_cast<const PhysicsWorld*>(hook))
            return p.System("physics");
        if (dynamic_cast<const NavMeshSystem*>(hook))
            return p.System("navigation");
        if (dynamic_cast<const AudioDevice*>(hook))
            return p.System("audio");
        if (dynamic_cast<const UiSystem*>(hook) || dynamic_cast<const Gui*>(hook))
            return p.System("ui");
        if (dynamic_cast<const RenderSystem*>(hook) || dynamic_cast<const Window*>(hook))
            return p.System("render");
        if (dynamic_cast<const AnimationSystem*>(hook))
            return p.System("animation");
        if (dynamic_cast<const Input*>(hook))
            return p.System("input");
        if (dynamic_cast<const Autopilot*>(hook))
            return p.System("autopilot");
        if (dynamic_cast<const Ads*>(hook) || dynamic_cast<const HouseAds*>(hook))
            return p.System("app");
        // A hook of no class listed above gets 0, like a component without a type.
        return 0;
    };
}
} // namespace ft
