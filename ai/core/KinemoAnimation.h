#pragma once
// Plays an agent's animation settings on the state-machine animator: only settings that ask for a
// cross-fade (in, or out of the previous one) reach the animator; the rest leave it to its own
// transitions.
#include "engine/scene/Component.h"

namespace ft
{
class AIAnimationState;
class Animator;

class KinemoAnimation : public Component
{
public:
    /// Cross-fades to the setting's animator state when it or the previous setting asks for it.
    void OnAnimationState(AIAnimationState* animData);

    void OnCreate() override;
    static void Describe(TypeBuilder<KinemoAnimation>& type);

private:
    ComponentRef<Animator> animator;
    ComponentRef<AIAnimationState> prevAnim;
};
} // namespace ft
