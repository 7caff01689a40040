#pragma once
// A prop that rocks back and forth about its resting rotation.
#include "engine/scene/Component.h"

namespace ft
{
/// Each frame after all updates: the resting rotation, then `rotationVector` x
/// sin((game time + `timeOffset`) x `speed`) about its own axes.
class RotationOscillator : public Component
{
public:
    /// Largest swing in degrees about the object's own axes. Level data.
    Vec3 rotationVector{0.0f};
    /// Angular frequency of the swing in radians per second: one swing takes 2 pi / speed seconds.
    float speed = 1.0f;
    /// Phase in seconds, so that neighbours need not swing in step. Level data.
    float timeOffset = 0.0f;

    void OnCreate() override;
    void OnLateUpdate(float dt) override;
    static void Describe(TypeBuilder<RotationOscillator>& type);

private:
    // Relative to the parent, so a prop on a moving object rocks with it.
    Quat initialRotation{1, 0, 0, 0};
};
} // namespace ft
