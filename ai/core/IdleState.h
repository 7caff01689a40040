#pragma once
// Stands still, optionally turning to face the closest player.
#include "ai/core/BaseState.h"
#include "ai/core/MovementSupport.h"

namespace ft
{
class IdleState : public BaseState
{
public:
    /// Turn to face the closest player while idle. Level data.
    bool rotatesTowardTarget = false;

    std::string DefaultDisplayName() const override { return "Idle"; }
    bool RotatesTowardTarget() override { return rotatesTowardTarget; }

    static void Describe(TypeBuilder<IdleState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    /// The facing target made on entry, one unit ahead of the agent.
    ObjectRef targetRotationObject;
    StandStill standStill;
};
} // namespace ft
