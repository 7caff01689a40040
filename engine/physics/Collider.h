#pragma once
// The shape of an object for physics: collisions, trigger volumes and queries. A collider on an
// object with a rigid body, or below one, moves with that body; any other collider is static.
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>

namespace ft
{
class RigidBody;
class MeshCollider;
class PhysicsWorld;
struct ColliderSlot;

/// What a collider is made of, in its own transform's space before scaling.
struct ColliderShape
{
    enum class Kind
    {
        Box,
        Sphere,
        Capsule,
        Mesh
    };
    Kind kind = Kind::Box;
    Vec3 center{0.0f};
    /// Box: full size per axis.
    Vec3 size{1.0f};
    /// Sphere and capsule.
    float radius = 0.5f;
    /// Capsule: total height, caps included.
    float height = 2.0f;
    /// Capsule: 0 x, 1 y, 2 z.
    int axis = 1;
    /// Mesh: the triangles' owner and the version of its triangle list.
    const MeshCollider* mesh = nullptr;
    uint32_t meshVersion = 0;
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component
{
public:
    Collider();
    ~Collider() override;

    /// A trigger volume reports entries and exits instead of colliding. Level data.
    bool isTrigger = false;
    /// The physics material file (level data); empty means the default material.
    AssetRef<PhysicsMaterial> material;

    /// The material in use (null: the default one).
    PhysicsMaterial* sharedMaterial() const { return material.get(); }
    /// Swaps the material at run time; the next contacts use it.
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial> m);

    /// World-space box around the collider; empty (zero size at the object) while the collider
    /// is not in the physics world (disabled or on an inactive object).
    Bounds bounds() const;
    /// The body this collider moves with, or null for a static collider.
    RigidBody* attachedRigidbody() const;
    /// A ray against this collider only.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    /// Creation order of colliders, used to report contacts in a stable order.
    uint64_t serial() const { return creationSerial; }

    /// The shape as the fields describe it now.
    virtual ColliderShape Shape() const = 0;

    static void Describe(TypeBuilder<Collider>& type);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    ColliderSlot* slot = nullptr;
    uint64_t creationSerial;
};
} // namespace ft
