/*
 * Stores the cool-down as an end time on the scene clock, so nothing needs updating while the
 * state is inactive. One flag decides whether entry or exit sets that time.
 */
#include "ai/core/CooldownableState.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace ft
{
void CooldownableState::InitState(Novras& fsm)
{
    BaseState::InitState(fsm);
    if (!startCooldownOnStateEnd)
        TriggerCooldown();
}

void CooldownableState::StateEnded(Novras& fsm)
{
    (void)fsm;
    if (startCooldownOnStateEnd)
        TriggerCooldown();
}

// Starting at 12 with a cooldownTime of 3 stores 15; a switch at exactly 15 is still refused.
// Starting again overwrites the old end time.
void CooldownableState::TriggerCooldown() { cooledDownTime = Now() + static_cast<double>(cooldownTime); }

bool CooldownableState::CoolDownFinished() const { return Now() > cooledDownTime; }

float CooldownableState::GetRemainingCooldownTime() const
{
    return static_cast<float>(std::max(cooledDownTime - Now(), 0.0));
}

void CooldownableState::Describe(TypeBuilder<CooldownableState>& type)
{
    type.Base<BaseState>()
        .Field("cooldownTime", &CooldownableState::cooldownTime)
        .Field("startCooldownOnStateEnd", &CooldownableState::startCooldownOnStateEnd);
}

void HitReactionState::Describe(TypeBuilder<HitReactionState>& type) { type.Base<CooldownableState>(); }
} // namespace ft
