#pragma once
// Walks to a target: one the designer (or a trigger) names, or else the closest player. Ends on
// arrival, or when the agent gets stuck on the way.
#include "ai/core/BaseState.h"
#include "ai/core/MovementSupport.h"
#include "engine/nav/NavPath.h"

namespace ft
{
class NavAgent;

class SeekState : public BaseState
{
public:
    /// The target is given in `seekTarget`; when false the closest player is found on the way
    /// and forgotten on exit. Level data; triggers set it too.
    bool specifySeekTarget = false;
    /// What to walk to. Level data; triggers set it too.
    TransformRef seekTarget;
    /// Follow-up when the goal is reached. Level data.
    ComponentRef<BaseState> seekTargetReachedState;
    /// Follow-up when the state has no target finder at all. Level data.
    ComponentRef<BaseState> noSeekTargetFoundState;
    /// Arrival distance, metres; also the radius around the target when encircling. Level data.
    float distanceToTargetThreshold = 0.25f;
    /// Approach a random point around the target instead of its centre. Level data.
    bool encircleTarget = false;
    /// Destroy the target's object on arrival. Level data.
    bool destroyTargetWhenReached = false;
    /// Walk to the end of the navigation path when the target itself cannot be reached. Level data.
    bool getAsCloseAsPossible = false;
    /// Follow-up when the agent is stuck. Level data.
    ComponentRef<BaseState> noMovementState;
    /// Least time between two new destinations for the walk, seconds; between them the agent walks
    /// to where the target was (arrival is still judged against where it is now). 0 follows the
    /// target every frame. Level data.
    float repathInterval = 0.0f;

    std::string DefaultDisplayName() const override { return "Seek"; }
    Vec3 GetNextMovement(Novras& fsm) override;
    virtual float GetSquareDistanceThreshold() const { return distanceToTargetThreshold * distanceToTargetThreshold; }

    static void Describe(TypeBuilder<SeekState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    Vec3 EncircleOffset() const { return encircleTarget ? encircleOffset : Vec3(0.0f); }

    /// The current goal point.
    Vec3 targetPosition{0.0f};
    float sqrDistanceToTargetThreshold = 1.0f;
    /// The random offset around the target chosen on entry.
    Vec3 encircleOffset{0.0f};
    ComponentRef<NavAgent> navMeshAgent;
    NavPath navMeshPath;
    MovementCheck movement;
    /// Least real time between two path searches after a failed one, seconds.
    float checkInterval = 1.0f;
    /// Real time of the next allowed path search after a failed one.
    double nextCheck = 0.0;
    StandStill standStill;
    /// The destination walked to under `repathInterval`, and when it was chosen.
    Vec3 heldGoal{0.0f};
    double heldSince = 0.0;
    bool holdingGoal = false;
};
} // namespace ft
