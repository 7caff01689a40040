/*
 * Replaces the stock trigger's state change so that a seek state entered from an attack receives
 * the attack's last known target.
 */
#include "game/combat/CustomNoPlayerInSightTrigger.h"

#include "ai/behaviours/AttackState.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void CustomNoPlayerInSightTrigger::Describe(TypeBuilder<CustomNoPlayerInSightTrigger>& type)
{
    type.Base<NoPlayerInSightTrigger>();
}

void CustomNoPlayerInSightTrigger::ChangeToTransitionState(Novras& fsm)
{
    BaseState* next = transitionState.get();
    if (!next || !next->CanSwitchToState())
        return;
    // The target must be handed over before ChangeActiveState, so the seek state already has it
    // when it becomes active.
    auto* attack = dynamic_cast<AttackState*>(fsm.previousState());
    auto* seek = dynamic_cast<SeekState*>(next);
    if (attack && seek)
    {
        seek->specifySeekTarget = true;
        seek->seekTarget = attack->GetLastKnownTarget();
    }
    fsm.ChangeActiveState(next);
}
} // namespace ft
