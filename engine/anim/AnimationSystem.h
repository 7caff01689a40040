#pragma once
// Moves every enabled clip player and animator of a scene on by the frame's game time, after the
// frame updates (so this frame's Play and CrossFade calls count) and before the late updates (so
// cameras and effects see this frame's pose).
#include "engine/scene/FrameHooks.h"

#include <vector>

namespace ft
{
class ClipPlayer;
class Animator;

class AnimationSystem : public SceneSystem
{
public:
    using SceneSystem::SceneSystem;

    void Add(ClipPlayer* player);
    void Remove(ClipPlayer* player);
    void Add(Animator* animator);
    void Remove(Animator* animator);

    void AfterUpdate(float dt) override;

private:
    std::vector<ClipPlayer*> players;
    std::vector<Animator*> animators;
};
} // namespace ft
