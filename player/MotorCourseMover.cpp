/*
 * Computes a platform's pose in each physics step from its starting pose and the total elapsed
 * time. Nothing is added to the previous pose, so rounding errors do not pile up over many trips.
 */
#include "player/MotorCourseMover.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace ft
{
void MotorCourseMover::Describe(TypeBuilder<MotorCourseMover>& type)
{
    type.Field("offset", &MotorCourseMover::offset)
        .Field("period", &MotorCourseMover::period)
        .Field("spinSpeed", &MotorCourseMover::spinSpeed);
}

void MotorCourseMover::OnCreate()
{
    startPosition = transform().position();
    startRotation = transform().rotation();
}

void MotorCourseMover::OnFixedUpdate(float dt)
{
    elapsed += dt;
    const double twoPi = 6.283185307179586;
    // With a period of 4, the share is 0 at the start, 0.5 after 1 second, 1 after 2 and 0 again
    // after 4.
    const float share = period > 0.0f ? static_cast<float>(0.5 - 0.5 * std::cos(twoPi * elapsed / period)) : 0.0f;
    const float yaw = static_cast<float>(std::fmod(spinSpeed * elapsed, 360.0));
    transform().SetPositionAndRotation(startPosition + offset * share,
                                       math::AngleAxis(yaw, math::up) * startRotation);
}
} // namespace ft
