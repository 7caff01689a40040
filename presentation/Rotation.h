#pragma once
// A wheel-like spinner: turns about its own z axis.
#include "engine/scene/Component.h"

namespace ft
{
/// Each frame turns about its local z axis by -`speed` degrees per second (clockwise seen from
/// in front).
class Rotation : public Component
{
public:
    /// Degrees per second. Level data.
    float speed = 100.0f;

    void OnUpdate(float dt) override;
    static void Describe(TypeBuilder<Rotation>& type);
};
} // namespace ft
