/*
 * Turns the object about its local y axis at a constant rate, 1.8 degrees in a 0.02 s frame.
 */
#include "presentation/Spin.h"

#include "engine/scene/Transform.h"

namespace ft
{
void Spin::OnUpdate(float dt)
{
    transform().Rotate(Vec3(0.0f, degreesPerSecond * dt, 0.0f), Space::Self);
}
} // namespace ft
