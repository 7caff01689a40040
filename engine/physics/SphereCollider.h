#pragma once
// A sphere-shaped collider.
#include "engine/physics/Collider.h"

namespace ft
{
class SphereCollider : public Collider
{
public:
    /// Centre of the sphere in the object's local space. Level data.
    Vec3 center{0.0f};
    /// Radius, metres (scaled by the largest axis of the object's scale). Level data.
    float radius = 0.5f;

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<SphereCollider>& type);
};
} // namespace ft
