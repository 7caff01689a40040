#pragma once
// Logs every state change and every animation request of the agent on this object, for as long as
// the component is enabled.
#include "engine/scene/Component.h"

namespace ft
{
class Novras;
class BaseState;
class AIAnimationState;

class ExampleCallbacks : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ExampleCallbacks>& type);

private:
    void LogStateChange(BaseState* newState, BaseState* previousState);
    void LogAnimationPlay(AIAnimationState* animationState);

    /// The agent subscribed to and the ids of the two handlers, while subscribed.
    ComponentRef<Novras> subscribedAgent;
    int stateChangedId = -1;
    int playAnimationId = -1;
};
} // namespace ft
