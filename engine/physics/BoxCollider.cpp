/*
 * Passes the box's local centre and full size on unscaled, and registers both as fields on top of
 * the Collider base's.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
ColliderShape BoxCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type)
{
    type.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}
} // namespace ft
