/*
 * Subscribes to an agent's state and animation events while enabled and writes each one to the
 * log. Enabling stores the agent and both handler ids, and disabling uses them to unsubscribe.
 */
#include "game/combat/ExampleCallbacks.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/BaseState.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void ExampleCallbacks::Describe(TypeBuilder<ExampleCallbacks>&) {}

void ExampleCallbacks::OnEnable()
{
    Novras* fsm = GetComponent<Novras>();
    if (!fsm)
    {
        Log::Error("ExampleCallbacks on '" + gameObject().Path() + "': no Novras on the object to listen to");
        return;
    }
    subscribedAgent = fsm;
    // The ids are the only way OnDisable can name these handlers again, so both must be kept.
    stateChangedId = fsm->onStateChanged.Add([this](BaseState* now, BaseState* before) { LogStateChange(now, before); });
    playAnimationId = fsm->onPlayAnimation.Add([this](AIAnimationState* a) { LogAnimationPlay(a); });
}

void ExampleCallbacks::OnDisable()
{
    // The handlers hold this component: they must go whatever the agent's state.
    if (Novras* fsm = subscribedAgent.get())
    {
        fsm->onStateChanged.Remove(stateChangedId);
        fsm->onPlayAnimation.Remove(playAnimationId);
    }
    subscribedAgent = nullptr;
    stateChangedId = playAnimationId = -1;
}

void ExampleCallbacks::LogStateChange(BaseState* newState, BaseState* previousState)
{
    // The agent's first switch has no previous state.
    Log::Info("Changed from " + (previousState ? previousState->name : std::string("none")) + " to " +
              (newState ? newState->name : std::string("none")));
}

void ExampleCallbacks::LogAnimationPlay(AIAnimationState* animationState)
{
    // A null animation is passed over without a log line.
    if (animationState)
        Log::Info("Play " + animationState->name);
}
} // namespace ft
