/*
 * Adds the two pause components to the type registry, each under its class name as text.
 */
#include "pause/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "pause/PauseEventHandler.h"
#include "pause/PauseManager.h"

namespace ft
{
void RegisterPauseTypes(TypeRegistry& registry)
{
    registry.Add<PauseManager>("PauseManager");
    registry.Add<PauseEventHandler>("PauseEventHandler");
}
} // namespace ft
