/*
 * Turns the object a little further each frame, by an angle scaled with the frame time.
 */
#include "game/mission/Rotator.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ft
{
void Rotator::Describe(TypeBuilder<Rotator>& type)
{
    type.Field("rotationVector", &Rotator::rotationVector);
}

void Rotator::OnLateUpdate(float dt)
{
    transform().Rotate(rotationVector * dt, Space::Self);
}
} // namespace ft
