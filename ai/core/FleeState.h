#pragma once
// Runs to a refuge (the nearest tagged one, or a fixed one), in a fixed direction, or away from
// the closest player, until it is safe.
#include "ai/core/BaseState.h"
#include "ai/core/MovementSupport.h"

#include <vector>

namespace ft
{
class FleeState : public BaseState
{
public:
    enum class FleeMode
    {
        NearestTaggedObject,
        FixedTarget,
        Direction,
        AwayFromNearestTaggedObject
    };

    /// What to flee to or from. Level data.
    FleeMode fleeMode = FleeMode::AwayFromNearestTaggedObject;
    /// Tag of the refuges in NearestTaggedObject mode. Level data.
    std::string fleeTargetTag = "Untagged";
    /// The refuge in FixedTarget mode. Level data.
    TransformRef fleeToTarget;
    /// World direction in Direction mode. Level data.
    Vec3 fleeDirection{0.0f};
    /// Follow-up when the flight ends. Level data.
    ComponentRef<BaseState> flightEndedState;
    /// Arrival distance at a refuge, metres. Level data.
    float distanceToTargetThreshold = 1.0f;
    /// Length of one flight step, and the distance from the closest player at which the flight
    /// ends, metres. Level data.
    float stopFleeDistance = 5.0f;

    std::string DefaultDisplayName() const override { return "Flee"; }
    Vec3 GetNextMovement(Novras& fsm) override;

    static void Describe(TypeBuilder<FleeState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    bool FleesFromPlayer() const
    {
        return fleeMode == FleeMode::Direction || fleeMode == FleeMode::AwayFromNearestTaggedObject;
    }

    /// The refuge being run to; kept between stays.
    TransformRef currentTarget;
    float sqrDistanceToTargetThreshold = 1.0f;
    float sqrStopFleeDistance = 5.0f;
    /// Refuges found on entry.
    std::vector<ObjectRef> fleeToObjects;
    std::vector<GameObject*> found; // reused by every entry's search
    StandStill standStill;
};
} // namespace ft
