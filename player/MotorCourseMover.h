#pragma once
// Moves a platform of a motor course on a fixed script, in the physics step: back and forth
// between where it starts and `offset` from there, easing at both ends, and turning about its
// vertical axis. Deterministic, so a recorded run rides it the same way every time.
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"

namespace ft
{
class MotorCourseMover : public Component
{
public:
    /// The far end of the travel, from the start position, metres. Level data.
    Vec3 offset{0.0f};
    /// Seconds for a whole trip there and back; 0 or less holds still. Level data.
    float period = 4.0f;
    /// Turning speed about the vertical axis, degrees per second. Level data.
    float spinSpeed = 0.0f;

    static void Describe(TypeBuilder<MotorCourseMover>& type);
    void OnCreate() override;
    void OnFixedUpdate(float dt) override;

private:
    Vec3 startPosition{0.0f};
    Quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    double elapsed = 0.0;
};
} // namespace ft
