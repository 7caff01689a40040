/*
 * Adds the mission's components and the enemies' DemoDoneState to the type registry, each under a
 * text name. The names are plain strings that the compiler does not compare with the classes, so
 * renaming a class leaves its registered name as it was.
 */
#include "game/mission/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "game/mission/AdjustProjectorSizeToSightDistance.h"
#include "game/mission/Alarm.h"
#include "game/mission/AwarenessCue.h"
#include "game/mission/Beacon.h"
#include "game/mission/DemoDoneState.h"
#include "game/mission/Doors.h"
#include "game/mission/EnemyRangeColorChange.h"
#include "game/mission/ExamplePlayerBodyTarget.h"
#include "game/mission/GameManager.h"
#include "game/mission/MoveUpAndDown.h"
#include "game/mission/PlayerBuildingStats.h"
#include "game/mission/PlayerStats.h"
#include "game/mission/RotationOscillator.h"
#include "game/mission/Rotator.h"
#include "game/mission/SpaceShipCheck.h"
#include "game/mission/TowerCheck.h"
#include "game/mission/TowersLeftCounter.h"
#include "game/mission/ShipBeam.h"

namespace ft
{
// A new mission type needs its own line here to be known to the registry under a name. Helpers
// that are free functions, such as SubtractHealthAndLog and PrintMissionMessages, are not types
// and have no entry.
void RegisterMissionTypes(TypeRegistry& registry)
{
    registry.Add<GameManager>("GameManager");
    registry.Add<TowerCheck>("TowerCheck");
    registry.Add<SpaceShipCheck>("SpaceShipCheck");
    // Doors, like MoveUpAndDown, declares no Describe of its own, having no level fields or
    // message handlers to list.
    registry.Add<Doors>("Doors");
    registry.Add<Alarm>("Alarm");
    registry.Add<DemoDoneState>("DemoDoneState");
    registry.Add<PlayerStats>("PlayerStats");
    registry.Add<PlayerBuildingStats>("PlayerBuildingStats");
    registry.Add<ExamplePlayerBodyTarget>("ExamplePlayerBodyTarget");
    registry.Add<EnemyRangeColorChange>("EnemyRangeColorChange");
    registry.Add<AdjustProjectorSizeToSightDistance>("AdjustProjectorSizeToSightDistance");
    registry.Add<Rotator>("Rotator");
    registry.Add<RotationOscillator>("RotationOscillator");
    registry.Add<MoveUpAndDown>("MoveUpAndDown");
    registry.Add<AwarenessCue>("AwarenessCue");
    registry.Add<Beacon>("Beacon");
    registry.Add<TowersLeftCounter>("TowersLeftCounter");
    registry.Add<ShipBeam>("ShipBeam");
}
} // namespace ft
