/*
 * Turns the object about its own z axis each frame, at a rate that level data can set.
 */
#include "presentation/Rotation.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ft
{
void Rotation::Describe(TypeBuilder<Rotation>& type)
{
    type.Field("speed", &Rotation::speed);
}

void Rotation::OnUpdate(float dt)
{
    // Scaling by dt ties the turn to time, not frames: speed 100 over 0.02 s gives -2 degrees.
    transform().Rotate(Vec3(0.0f, 0.0f, -speed * dt), Space::Self);
}
} // namespace ft
