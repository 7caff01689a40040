/*
 * Passes the capsule's dimensions on as set, neither scaled nor clamped, so users of the shape
 * must handle a height below twice the radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
ColliderShape CapsuleCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    // Relies on Direction declaring X, Y, Z in order, giving 0, 1, 2.
    s.axis = static_cast<int>(direction);
    return s;
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type)
{
    type.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}
} // namespace ft
