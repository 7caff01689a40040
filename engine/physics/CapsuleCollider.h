#pragma once
// A capsule-shaped collider: a cylinder with half spheres on both ends. Radius and height may be
// changed at run time (crouching); the physics step picks the change up.
#include "engine/physics/Collider.h"

namespace ft
{
class CapsuleCollider : public Collider
{
public:
    enum class Direction
    {
        X,
        Y,
        Z
    };
    /// Centre of the capsule in the object's local space. Level data.
    Vec3 center{0.0f};
    /// Radius of the caps, metres. Level data.
    float radius = 0.5f;
    /// Total height along `direction`, caps included, metres (at least twice the radius). Level data.
    float height = 2.0f;
    /// The local axis the capsule runs along (0 x, 1 y, 2 z). Level data.
    Direction direction = Direction::Y;

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CapsuleCollider>& type);
};
} // namespace ft
