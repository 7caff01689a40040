/*
 * Enters the combat components and triggers in the type registry, each under a string equal to its
 * C++ class name. Fields, message handlers and base classes are named in the classes' own Describe
 * functions, not here. A new class needs both its include above and an Add line below.
 */
#include "game/combat/RegisterTypes.h"

#include "ai/core/Framework.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/combat/CachePlayerTagsOnAwake.h"
#include "game/combat/CustomNoPlayerInSightTrigger.h"
#include "game/combat/ExampleAttackComponent.h"
#include "game/combat/ExampleCallbacks.h"
#include "game/combat/ExampleDefendScript.h"
#include "game/combat/ExampleGotHitComponent.h"
#include "game/combat/ExampleLaserAttackComponent.h"
#include "game/combat/ExampleProjectile.h"
#include "game/combat/MultiPlayerLineOfSightTrigger.h"
#include "game/combat/ProjectileCollider.h"
#include "game/combat/SetPatrolPoints.h"
#include "game/combat/Shooter.h"
#include "game/combat/CharacterMover.h"
#include "game/combat/Crosshairs.h"
#include "game/combat/ExampleSpaceshipNavigation.h"

namespace ft
{
void RegisterCombatTypes(TypeRegistry& registry)
{
    registry.Add<ExampleAttackComponent>("ExampleAttackComponent");
    registry.Add<ExampleLaserAttackComponent>("ExampleLaserAttackComponent");
    registry.Add<Shooter>("Shooter");
    registry.Add<ExampleProjectile>("ExampleProjectile");
    // Shooter adds this component in code to the shots it throws, and the class declares no
    // Describe, yet it is listed like the rest.
    registry.Add<ProjectileCollider>("ProjectileCollider");
    registry.Add<ExampleGotHitComponent>("ExampleGotHitComponent");
    registry.Add<ExampleDefendScript>("ExampleDefendScript");
    registry.Add<ExampleCallbacks>("ExampleCallbacks");
    // The game's own triggers sit beside the stock ones in the framework's module.
    registry.Add<CustomNoPlayerInSightTrigger>("CustomNoPlayerInSightTrigger", std::string(aiModule));
    // Like the trigger above, this one passes aiModule; the other entries name no module.
    registry.Add<MultiPlayerLineOfSightTrigger>("MultiPlayerLineOfSightTrigger", std::string(aiModule));
    registry.Add<CachePlayerTagsOnAwake>("CachePlayerTagsOnAwake");
    registry.Add<SetPatrolPoints>("SetPatrolPoints");
    registry.Add<ExampleSpaceshipNavigation>("ExampleSpaceshipNavigation");
    registry.Add<CharacterMover>("CharacterMover");
    registry.Add<Crosshairs>("Crosshairs");
}
} // namespace ft
