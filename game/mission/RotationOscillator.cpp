/*
 * Rocks the object by rebuilding its rotation each frame from the resting one stored at creation.
 */
#include "game/mission/RotationOscillator.h"

#include "engine/app/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace ft
{
void RotationOscillator::Describe(TypeBuilder<RotationOscillator>& type)
{
    type.Field("rotationVector", &RotationOscillator::rotationVector)
        .Field("speed", &RotationOscillator::speed)
        .Field("timeOffset", &RotationOscillator::timeOffset);
}

void RotationOscillator::OnCreate()
{
    initialRotation = transform().localRotation();
}

void RotationOscillator::OnLateUpdate(float)
{
    // With time 2, offset 1 and speed 0.5 the phase is 1.5, whose sine is about 1: nearly the full
    // swing.
    const double phase = (engine().time.time + static_cast<double>(timeOffset)) * static_cast<double>(speed);
    // Rotate adds to the current rotation, so without this reset the swings would pile up.
    transform().SetLocalRotation(initialRotation);
    transform().Rotate(rotationVector * static_cast<float>(std::sin(phase)), Space::Self);
}
} // namespace ft
