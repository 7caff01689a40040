#pragma once
// One animation setting of an agent: which clip or animator state to play and how.
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Component.h"

#include <string>

namespace ft
{
class AIAnimationState : public Component
{
public:
    /// Name of the clip or animator state to play. Level data.
    std::string name = "Untitled";
    /// First frame of a frame-range animation. Level data.
    int startFrame = 0;
    /// Last frame of that range. Level data.
    int endFrame = 0;
    /// Playback speed for the clip-list player. Level data.
    float speed = 1.0f;
    /// How the clip repeats on the clip-list player. Level data.
    WrapMode animationWrapMode = WrapMode::Loop;
    /// Cross-fade into this setting on the state-machine animator. Level data.
    bool crossFadeIn = false;
    /// Cross-fade out of this setting when the next one starts. Level data.
    bool crossFadeOut = false;
    /// Cross-fade length on the state-machine animator, as a fraction of the current state's length. Level data.
    float transitionTime = 0.2f;
    /// Designer display flag only.
    bool foldoutOpen = false;

    static void Describe(TypeBuilder<AIAnimationState>& type);
};
} // namespace ft
