/*
 * Connects a collider to the physics world and answers queries about it alone. Enabling adds it to
 * the world and disabling removes it; in between, queries go through its slot. ShapeAndPose serves
 * both bounds and Raycast, and syncs the world's structure before reading the slot. A collider not
 * yet placed gets an empty answer rather than an error: zero-size bounds, no hit.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
namespace
{
uint64_t NextSerial()
{
    // Serials start at 1 and rise in construction order.
    static uint64_t next = 0;
    return ++next;
}

// The collider's Bullet shape and its world pose, once it is in the world.
bool ShapeAndPose(const Collider& c, ColliderSlot* slot, const btCollisionShape*& shape, btTransform& pose,
                  btCollisionObject*& object)
{
    if (!slot)
        return false;
    // Must come before the slot's fields are read, so that they reflect the synced structure.
    if (PhysicsWorld* world = c.scene().FindSystem<PhysicsWorld>())
        world->impl().SyncStructure();
    if (!slot->placed || !slot->shape)
        return false;
    shape = slot->shape.get();
    if (slot->object)
    {
        object = slot->object.get();
        pose = object->getWorldTransform();
        return true;
    }
    // A collider that is part of a body has no object of its own, so its pose is the body's times
    // the child's: an unrotated body at x = 10 with a child at x = 2 gives 12.
    if (slot->body && slot->childIndex >= 0)
    {
        object = slot->body->rb.get();
        pose = object->getWorldTransform() * slot->body->ChildPose(slot->childIndex);
        return true;
    }
    return false;
}
} // namespace

Collider::Collider() : creationSerial(NextSerial()) {}

Collider::~Collider() = default;

void Collider::SetSharedMaterial(std::shared_ptr<PhysicsMaterial> m)
{
    material.asset = std::move(m);
    // The path belonged to the replaced asset.
    material.path.clear();
}

Bounds Collider::bounds() const
{
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    btCollisionObject* object = nullptr;
    if (!ShapeAndPose(*this, slot, shape, pose, object))
        return {transform().position(), Vec3(0.0f)};
    btVector3 mn, mx;
    shape->getAabb(pose, mn, mx);
    // Takes the padding back off both sides, so the box fits the shape itself.
    if (IsPadded(*shape))
    {
        const btVector3 pad(aabbPadding, aabbPadding, aabbPadding);
        mn += pad;
        mx -= pad;
    }
    return Bounds::FromMinMax(ToVec(mn), ToVec(mx));
}

RigidBody* Collider::attachedRigidbody() const
{
    if (!slot)
        return nullptr;
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->impl().SyncStructure();
    return slot->owner ? slot->owner->body : nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const
{
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    btCollisionObject* object = nullptr;
    Vec3 dir = math::Normalized(ray.direction);
    // A zero direction cannot be normalized into a ray, so it counts as a miss. On a miss hit is
    // left untouched.
    if (dir == Vec3(0.0f) || !ShapeAndPose(*this, slot, shape, pose, object))
        return false;
    // An infinite length would make the end point non-finite, so 100 km stands in for it.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    btScalar fraction = 1;
    btVector3 normal;
    if (!PhysicsWorldImpl::RayShape(from, to, object, shape, pose, fraction, normal))
        return false;
    // The fraction runs along the cast segment: 0.25 of 40 m is 10 m.
    hit.distance = fraction * length;
    hit.point = ray.origin + dir * hit.distance;
    hit.normal = math::Normalized(ToVec(normal));
    hit.collider = const_cast<Collider*>(this);
    hit.transform = &transform();
    hit.rigidbody = attachedRigidbody();
    return true;
}

void Collider::Describe(TypeBuilder<Collider>& type)
{
    type.Field("isTrigger", &Collider::isTrigger).Field("material", &Collider::material);
}

void Collider::OnEnable() { Physics::World(scene()).Add(*this); }

void Collider::OnDisable()
{
    // Looks the world up without assuming there is one; with none, there is nothing to leave.
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->Remove(*this);
}
} // namespace ft
