#pragma once
// A box-shaped collider.
#include "engine/physics/Collider.h"

namespace ft
{
class BoxCollider : public Collider
{
public:
    /// Centre of the box in the object's local space. Level data.
    Vec3 center{0.0f};
    /// Full size of the box along each local axis, metres. Level data.
    Vec3 size{1.0f};

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<BoxCollider>& type);
};
} // namespace ft
