/*
 * Carries the player found by the sight test over to the seek state. Evaluate stores the closest
 * player in sight, and ChangeToTransitionState reads that stored reference, so it relies on an
 * Evaluate that has just succeeded.
 */
#include "game/combat/MultiPlayerLineOfSightTrigger.h"

#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void MultiPlayerLineOfSightTrigger::Describe(TypeBuilder<MultiPlayerLineOfSightTrigger>& type)
{
    type.Base<LineOfSightTrigger>();
}

bool MultiPlayerLineOfSightTrigger::Evaluate(Novras& fsm)
{
    // Written on a failed test too, so an earlier player is not kept.
    sightedPlayer = fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), true, sightTransformOverride.get());
    return sightedPlayer.get() != nullptr;
}

void MultiPlayerLineOfSightTrigger::ChangeToTransitionState(Novras& fsm)
{
    BaseState* next = transitionState.get();
    if (!next || !next->CanSwitchToState())
        return;
    auto* seek = dynamic_cast<SeekState*>(next);
    if (!seek)
    {
        Log::Error(GetDisplayName() + " on agent '" + fsm.gameObject().name + "': the transition state '" +
                   next->name + "' is not a SeekState; the agent stays where it is");
        return;
    }
    // Both seek fields are set before the change, so the state already has its target when it
    // becomes active.
    seek->specifySeekTarget = true;
    seek->seekTarget = sightedPlayer.get();
    fsm.ChangeActiveState(next);
}
} // namespace ft
