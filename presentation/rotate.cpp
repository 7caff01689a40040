/*
 * Turns the object about its local axes, with a separate rate for each.
 */
#include "presentation/rotate.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ft
{
void rotate::Describe(TypeBuilder<rotate>& type)
{
    type.Field("rot", &rotate::rot);
}

void rotate::OnUpdate(float dt)
{
    // With rot (0, 90, 0), a 0.1 s frame turns it 9 degrees about y.
    transform().Rotate(rot * dt, Space::Self);
}
} // namespace ft
