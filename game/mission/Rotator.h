#pragma once
// A prop that spins at a steady rate.
#include "engine/scene/Component.h"

namespace ft
{
/// Turns its object about its own axes by `rotationVector` degrees per second of game time,
/// after all frame updates (so it stops while the game is paused).
class Rotator : public Component
{
public:
    /// Degrees per second about the object's own x, y and z axes. Level data.
    Vec3 rotationVector{0.0f};

    void OnLateUpdate(float dt) override;
    static void Describe(TypeBuilder<Rotator>& type);
};
} // namespace ft
