#pragma once
// A state with a cool-down: while it cools down, switches to it are refused.
#include "ai/core/BaseState.h"

namespace ft
{
class CooldownableState : public BaseState
{
public:
    /// Length of the cool-down, seconds. Level data.
    float cooldownTime = 0.0f;
    /// True: the cool-down starts when the state ends; false: when it is entered. Level data.
    bool startCooldownOnStateEnd = true;

    void InitState(Novras& fsm) override;
    /// True once scene time is strictly past the end of the cool-down.
    bool CanSwitchToState() override { return CoolDownFinished(); }
    bool CoolDownFinished() const;
    /// Seconds left of the cool-down, 0 when it has finished.
    float GetRemainingCooldownTime() const;

    static void Describe(TypeBuilder<CooldownableState>& type);

protected:
    /// Starts the end-of-state cool-down when `startCooldownOnStateEnd`. A subclass that overrides
    /// StateEnded calls this itself when it wants that cool-down.
    void StateEnded(Novras& fsm) override;
    /// Starts the cool-down now.
    void TriggerCooldown();

private:
    double cooledDownTime = 0.0;
};

class Novras;

/// The kind of state that damage puts an agent into. The controller's Damage hands a hit to the
/// agent's first state of this kind, which may refuse it (a dead agent takes no damage).
class HitReactionState : public CooldownableState
{
public:
    /// Whether the agent takes a hit now.
    virtual bool CanGetHit(Novras& fsm) = 0;

    static void Describe(TypeBuilder<HitReactionState>& type);
};
} // namespace ft
