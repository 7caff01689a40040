/*
 * Enters the stock AI states, triggers, off-mesh-link, flight and formation components into the
 * type registry, along with the enums that go with them. One call to RegisterAiBehavioursTypes
 * does it all, straight through and without branches, and the function keeps no state of its own.
 * Add receives a name and usually a module but no field list; the fields are listed in a type's
 * own static Describe, as TimerTrigger shows. The order of the calls is part of the contract:
 * bases come before the classes derived from them, and an enum comes before the component that
 * holds or nests it.
 */
#include "ai/behaviours/RegisterTypes.h"

#include "ai/behaviours/AIFormationAttacking.h"
#include "ai/behaviours/AIFormationMoving.h"
#include "ai/behaviours/AttackState.h"
#include "ai/behaviours/AudioTrigger.h"
#include "ai/behaviours/BeyondDistanceTrigger.h"
#include "ai/behaviours/ChangeTagState.h"
#include "ai/behaviours/CheckVariableTrigger.h"
#include "ai/behaviours/CurrentStateTrigger.h"
#include "ai/behaviours/DeadState.h"
#include "ai/behaviours/DefendState.h"
#include "ai/behaviours/DistanceTrigger.h"
#include "ai/behaviours/FlightArea.h"
#include "ai/behaviours/FlightNavigation.h"
#include "ai/behaviours/FlightNavigator.h"
#include "ai/behaviours/FormationMouseSender.h"
#include "ai/behaviours/GetHelpState.h"
#include "ai/behaviours/GetInvisibleState.h"
#include "ai/behaviours/GoToRandomStateTrigger.h"
#include "ai/behaviours/GotHitState.h"
#include "ai/behaviours/GroupTrigger.h"
#include "ai/behaviours/HealthTrigger.h"
#include "ai/behaviours/HelpState.h"
#include "ai/behaviours/HighHealthTrigger.h"
#include "ai/behaviours/InPlayerViewTrigger.h"
#include "ai/behaviours/InSameLayerTrigger.h"
#include "ai/behaviours/IsAliveTrigger.h"
#include "ai/behaviours/IsObstructedFromPlayers.h"
#include "ai/behaviours/IsOnOffMeshLinkTrigger.h"
#include "ai/behaviours/ItemCountTrigger.h"
#include "ai/behaviours/KeyDownTrigger.h"
#include "ai/behaviours/KeyUpTrigger.h"
#include "ai/behaviours/KinemoAttackState.h"
#include "ai/behaviours/KinemoNavMeshPathScript.h"
#include "ai/behaviours/LineOfSightTrigger.h"
#include "ai/behaviours/LowHealthTrigger.h"
#include "ai/behaviours/NavMeshBaker.h"
#include "ai/behaviours/NoPlayerInSightTrigger.h"
#include "ai/behaviours/OffMeshLinkState.h"
#include "ai/behaviours/PathReachableTrigger.h"
#include "ai/behaviours/SpeedExceededTrigger.h"
#include "ai/behaviours/TimerTrigger.h"
#include "ai/behaviours/WithinDistanceTrigger.h"
#include "ai/core/Framework.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
// A new behaviour needs its header included above and an Add line in the group it belongs to,
// below its base if that is registered here too. BaseTrigger is not entered by this function,
// although triggers such as TimerTrigger name it as their base in Describe.
void RegisterAiBehavioursTypes(TypeRegistry& registry)
{
    // Combat states (the framework's module; bases before derived classes).
    registry.Enum<AttackState::AttackMode>({"Animation", "Interval"});
    // The enum is nested in HelpState but still needs a registration of its own; adding HelpState
    // further down does not mention it.
    registry.Enum<HelpState::HelpCondition>({"AlwaysHelp", "WhenInSpecificStates"});
    // The registered name is a plain string, separate from the C++ identifier, so renaming the
    // class leaves it unchanged until the string is edited too.
    registry.Add<AttackState>("AttackState", std::string(aiModule));
    registry.Add<KinemoAttackState>("KinemoAttackState", std::string(aiModule));
    registry.Add<DefendState>("DefendState", std::string(aiModule));
    registry.Add<GotHitState>("GotHitState", std::string(aiModule));
    registry.Add<DeadState>("DeadState", std::string(aiModule));
    registry.Add<HelpState>("HelpState", std::string(aiModule));
    registry.Add<GetHelpState>("GetHelpState", std::string(aiModule));
    registry.Add<GetInvisibleState>("GetInvisibleState", std::string(aiModule));
    registry.Add<ChangeTagState>("ChangeTagState", std::string(aiModule));
    // Sight, distance and condition triggers (the framework's module, except the path and layer
    // triggers, which stand outside it; bases before derived classes).
    registry.Enum<DistanceNegotiation>({"Default", "Any", "All"});
    // The labels are bare strings, so only their position ties them to the enumerators. They must
    // follow the declaration order in ResetMode: OnStateEnter is 0, WhenTriggered is 1 and Never
    // is 2. Swapping two labels here would still compile, yet would give both values the wrong
    // name. TimerTrigger has a field of this type and is added further down.
    registry.Enum<ResetMode>({"OnStateEnter", "WhenTriggered", "Never"});
    registry.Enum<CheckVariableTrigger::CheckCondition>({"LessThan", "GreaterThan", "EqualTo"});
    // Same three labels as CheckCondition above, but a distinct C++ type, so it has to be
    // registered separately.
    registry.Enum<ItemCountTrigger::ComparisonCondition>({"LessThan", "GreaterThan", "EqualTo"});
    registry.Add<InPlayerViewTrigger>("InPlayerViewTrigger", std::string(aiModule));
    registry.Add<LineOfSightTrigger>("LineOfSightTrigger", std::string(aiModule));
    registry.Add<NoPlayerInSightTrigger>("NoPlayerInSightTrigger", std::string(aiModule));
    registry.Add<IsObstructedFromPlayers>("IsObstructedFromPlayers", std::string(aiModule));
    registry.Add<DistanceTrigger>("DistanceTrigger", std::string(aiModule));
    // Must stay below DistanceTrigger, which its Describe names as its base.
    registry.Add<WithinDistanceTrigger>("WithinDistanceTrigger", std::string(aiModule));
    registry.Add<BeyondDistanceTrigger>("BeyondDistanceTrigger", std::string(aiModule));
    // Leaving out the second argument is what keeps this trigger outside the framework's module;
    // passing aiModule as the neighbouring lines do would move it in.
    registry.Add<PathReachableTrigger>("PathReachableTrigger");
    registry.Add<InSameLayerTrigger>("InSameLayerTrigger");
    // Its timerResetMode field has the type ResetMode, whose labels are registered above.
    registry.Add<TimerTrigger>("TimerTrigger", std::string(aiModule));
    registry.Add<AudioTrigger>("AudioTrigger", std::string(aiModule));
    registry.Add<SpeedExceededTrigger>("SpeedExceededTrigger", std::string(aiModule));
    registry.Add<HealthTrigger>("HealthTrigger", std::string(aiModule));
    registry.Add<LowHealthTrigger>("LowHealthTrigger", std::string(aiModule));
    registry.Add<HighHealthTrigger>("HighHealthTrigger", std::string(aiModule));
    registry.Add<IsAliveTrigger>("IsAliveTrigger", std::string(aiModule));
    registry.Add<KeyDownTrigger>("KeyDownTrigger", std::string(aiModule));
    registry.Add<KeyUpTrigger>("KeyUpTrigger", std::string(aiModule));
    registry.Add<GoToRandomStateTrigger>("GoToRandomStateTrigger", std::string(aiModule));
    registry.Add<CheckVariableTrigger>("CheckVariableTrigger", std::string(aiModule));
    registry.Add<CurrentStateTrigger>("CurrentStateTrigger", std::string(aiModule));
    registry.Add<ItemCountTrigger>("ItemCountTrigger", std::string(aiModule));
    registry.Add<GroupTrigger>("GroupTrigger", std::string(aiModule));
    // Off-mesh-link traversal and mesh rebuilding (the framework's module).
    registry.Add<IsOnOffMeshLinkTrigger>("IsOnOffMeshLinkTrigger", std::string(aiModule));
    // A state rather than a trigger: it stands here with the trigger for off-mesh links instead of
    // among the combat states, because the groups follow the subject and not the base class.
    registry.Add<OffMeshLinkState>("OffMeshLinkState", std::string(aiModule));
    registry.Add<KinemoNavMeshPathScript>("KinemoNavMeshPathScript", std::string(aiModule));
    registry.Add<NavMeshBaker>("NavMeshBaker", std::string(aiModule));
    // Flight and formations: plain components, the framework's add-ons.
    registry.Enum<FlightNavigator::Axis>({"x", "y", "z"});
    // As with the other enums, a new formation type needs its label added at the matching position
    // in this list.
    registry.Enum<AIFormationMoving::FormationType>({"Rows", "Columns"});
    registry.Add<FlightArea>("FlightArea", std::string(aiModule));
    registry.Add<FlightNavigation>("FlightNavigation", std::string(aiModule));
    registry.Add<FlightNavigator>("FlightNavigator", std::string(aiModule));
    registry.Add<AIFormationMoving>("AIFormationMoving", std::string(aiModule));
    registry.Add<AIFormationAttacking>("AIFormationAttacking", std::string(aiModule));
    registry.Add<FormationMouseSender>("FormationMouseSender", std::string(aiModule));
}
} // namespace ft
