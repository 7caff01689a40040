#pragma once
// Plays an agent's animation settings on the clip-list player: point the controller's animation
// message (or its onPlayAnimation callback) at OnAnimationState.
#include "engine/scene/Component.h"

namespace ft
{
class AIAnimationState;
class ClipPlayer;

class CharacterAnimator : public Component
{
public:
    /// The clip-list player; found on this object, its children or its parents when unset. Level data.
    ComponentRef<ClipPlayer> anim;

    /// Cross-fades to the setting's clip with its wrap mode and speed.
    void OnAnimationState(AIAnimationState* animState);

    void OnCreate() override;
    static void Describe(TypeBuilder<CharacterAnimator>& type);

private:
    bool hasAnimationComponent = false;
};
} // namespace ft
