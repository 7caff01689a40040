/*
 * Runs a timed hit reaction. Entry stores the end time, the action keeps the agent moving towards
 * its current destination, and the check switches state once the time has passed. CanGetHit stands
 * apart from this cycle and looks only at the agent's current state.
 */
#include "ai/behaviours/GotHitState.h"

#include "ai/behaviours/DeadState.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void GotHitState::Init(Novras& fsm)
{
    fsm.PlayAudio();
    endStateTime = Now() + static_cast<double>(hitStateDuration);
}

bool GotHitState::Reason(Novras& fsm)
{
    if (Now() <= endStateTime)
        return true;
    // returnToPreviousState wins over changeToState, which is not looked at while the flag is set.
    if (returnToPreviousState)
        fsm.ChangeActiveState(fsm.previousState());
    else if (BaseState* next = changeToState.get())
        fsm.ChangeActiveState(next);
    else
        Log::Warning("No state set to change into");
    return false;
}

void GotHitState::Action(Novras& fsm)
{
    const Vec3 destination = fsm.currentDestination(); // a copy: MoveAgent rewrites it
    fsm.MoveAgent(destination, movementSpeed, rotationSpeed, nullptr);
}

// The cast also matches classes derived from DeadState, so those refuse hits as well.
bool GotHitState::CanGetHit(Novras& fsm) { return dynamic_cast<DeadState*>(fsm.currentState()) == nullptr; }

void GotHitState::Describe(TypeBuilder<GotHitState>& type)
{
    type.Base<HitReactionState>()
        .Field("hitStateDuration", &GotHitState::hitStateDuration)
        .Field("returnToPreviousState", &GotHitState::returnToPreviousState)
        .Field("changeToState", &GotHitState::changeToState);
}
} // namespace ft
