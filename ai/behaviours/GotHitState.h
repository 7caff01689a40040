#pragma once
// The reaction to a hit: the agent keeps steering where it was going for `hitStateDuration`, then
// returns to its previous state or goes on to `changeToState`. Damage reaches the agent only
// through this state, which refuses it once the agent is dead.
#include "ai/core/CooldownableState.h"

namespace ft
{
class GotHitState : public HitReactionState
{
public:
    /// Seconds the reaction lasts. Level data.
    float hitStateDuration = 1.0f;
    /// Go back to the state the hit interrupted. Level data.
    bool returnToPreviousState = false;
    /// State entered after the reaction, unless returning. Level data.
    ComponentRef<BaseState> changeToState;

    std::string DefaultDisplayName() const override { return "Got Hit"; }
    /// False while the agent is dead; true otherwise, also without a current state.
    bool CanGetHit(Novras& fsm) override;
    /// True once the cool-down end lies strictly before now.
    bool CoolDownFinished() const { return CooldownableState::CoolDownFinished(); }

    static void Describe(TypeBuilder<GotHitState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    /// Leaving starts no cool-down: only an entry does, when the cool-down runs from entries.
    void StateEnded(Novras& fsm) override { (void)fsm; }

private:
    double endStateTime = 0.0;
};
} // namespace ft
