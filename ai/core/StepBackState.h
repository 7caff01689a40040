#pragma once
// Backs away from the closest player, facing it, to a point `distance` beyond the player on the
// line through the agent.
#include "ai/core/BaseState.h"
#include "ai/core/MovementSupport.h"

namespace ft
{
class NavAgent;

class StepBackState : public BaseState
{
public:
    /// Follow-up when the step back is done. Level data.
    ComponentRef<BaseState> nextState;
    /// How far beyond the player's position, on the agent's side, the agent goes, metres. Level data.
    float distance = 3.0f;
    /// Arrival distance, metres. Level data.
    float stopThreshold = 0.1f;

    std::string DefaultDisplayName() const override { return "StepBackState"; }

    static void Describe(TypeBuilder<StepBackState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    /// Faces the player and walks (backwards) to the point beyond it.
    void StepAwayFrom(Novras& fsm, Transform& agent, const Vec3& playerPos);

    ComponentRef<NavAgent> navMeshAgent;
    /// The point backed away to; only meaningful once an action has placed it.
    Vec3 targetPosition{0.0f};
    bool hasTargetPosition = false;
    /// The player backed away from, chosen on entry.
    TransformRef player;
    /// Horizontal direction from the player to the agent.
    Vec3 direction{0.0f};
    /// Its memory carries over from one stay to the next.
    MovementCheck movement;
    StandStill standStill;
};
} // namespace ft
