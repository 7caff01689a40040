/*
 * Hands the physics code a sphere as its local centre and radius, unscaled here, and registers
 * both fields after those of Collider.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
ColliderShape SphereCollider::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type)
{
    type.Base<Collider>().Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}
} // namespace ft
