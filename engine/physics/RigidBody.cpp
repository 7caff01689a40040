/*
 * Drives one Bullet body for game code through the slot pointer, which is null while the body is
 * outside the physics world. Without a slot, velocities are kept in the pending fields, poses are
 * read from the transform, and forces are dropped. With one, velocities and poses come straight
 * from Bullet, while forces, torques and sleep also need the slot to be dynamic. MovePosition and
 * MoveRotation record a shared target pose for a body that is not dynamic and move the transform
 * for the rest.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
const FlagsCodec<RigidBody::Constraints>::Names& FieldCodec<RigidBody::Constraints>::Names()
{
    using C = RigidBody::Constraints;
    auto v = [](C c) { return static_cast<uint32_t>(c); };
    // Built on the first call and returned by reference afterwards. The combined names are the
    // bitwise OR of the single ones: FreezePosition is 2 + 4 + 8 = 14, FreezeRotation is 16 + 32 +
    // 64 = 112 and FreezeAll is 126.
    static const FlagsCodec<C>::Names names = {
        {"None", v(C::None)},
        {"FreezePositionX", v(C::FreezePositionX)},
        {"FreezePositionY", v(C::FreezePositionY)},
        {"FreezePositionZ", v(C::FreezePositionZ)},
        {"FreezeRotationX", v(C::FreezeRotationX)},
        {"FreezeRotationY", v(C::FreezeRotationY)},
        {"FreezeRotationZ", v(C::FreezeRotationZ)},
        {"FreezePosition", v(C::FreezePosition)},
        {"FreezeRotation", v(C::FreezeRotation)},
        {"FreezeAll", v(C::FreezeAll)},
    };
    return names;
}

Vec3 RigidBody::velocity() const { return slot ? ToVec(slot->rb->getLinearVelocity()) : pendingVelocity; }

void RigidBody::SetVelocity(const Vec3& v)
{
    if (!slot)
    {
        pendingVelocity = v;
        return;
    }
    slot->rb->setLinearVelocity(ToBt(v));
    // A sleeping body would not move with its new velocity, so it is woken. Setting zero leaves it
    // asleep, so code that clears the velocity every frame does not keep the body awake.
    if (v != Vec3(0.0f) && slot->dynamic)
        slot->rb->activate(true);
}

Vec3 RigidBody::angularVelocity() const { return slot ? ToVec(slot->rb->getAngularVelocity()) : pendingAngularVelocity; }

void RigidBody::SetAngularVelocity(const Vec3& w)
{
    if (!slot)
    {
        pendingAngularVelocity = w;
        return;
    }
    slot->rb->setAngularVelocity(ToBt(w));
    if (w != Vec3(0.0f) && slot->dynamic)
        slot->rb->activate(true);
}

Vec3 RigidBody::GetPointVelocity(const Vec3& worldPoint) const
{
    if (!slot)
        return pendingVelocity;
    // Bullet wants the offset from the centre of mass, in world axes, and returns v + w x offset.
    // A spin of (0, 2, 0) with a point 3 m along +X adds (0, 0, -6) m/s.
    return ToVec(slot->rb->getVelocityInLocalPoint(ToBt(worldPoint) - slot->rb->getCenterOfMassPosition()));
}

Vec3 RigidBody::position() const
{
    if (!slot)
        return transform().position();
    const btTransform& t = slot->rb->getWorldTransform();
    // Bullet places a body by its centre of mass, so the stored local offset is rotated into world
    // space and taken off. With an offset of (0, 1, 0) and no rotation, a Bullet origin of (0, 5,
    // 0) gives (0, 4, 0).
    return ToVec(t.getOrigin() - t.getBasis() * slot->centerOfMass);
}

Quat RigidBody::rotation() const
{
    return slot ? ToQuat(slot->rb->getWorldTransform().getRotation()) : transform().rotation();
}

Vec3 RigidBody::worldCenterOfMass() const
{
    return slot ? ToVec(slot->rb->getCenterOfMassPosition()) : transform().position();
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode)
{
    if (!slot || !slot->dynamic)
        return;
    btRigidBody& rb = *slot->rb;
    switch (mode)
    {
    case ForceMode::Force:
        rb.applyCentralForce(ToBt(force));
        break;
    case ForceMode::Acceleration:
        // Bullet divides a force by the mass, so multiplying first cancels it out: 3 m/s² on 4 kg
        // is applied as 12 N. The lower bound keeps a zero or negative mass from cancelling or
        // reversing the push.
        rb.applyCentralForce(ToBt(force) * std::max(mass, 1e-6f));
        break;
    case ForceMode::Impulse:
        rb.applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::VelocityChange:
        // Writing the velocity directly bypasses the linear factor that Bullet applies to forces
        // and impulses, so it is multiplied in here; an axis whose factor is 0 keeps its speed.
        rb.setLinearVelocity(rb.getLinearVelocity() + ToBt(force) * rb.getLinearFactor());
        break;
    }
    rb.activate(true);
}

void RigidBody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(rotation() * force, mode); }

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode)
{
    if (!slot || !slot->dynamic)
        return;
    btRigidBody& rb = *slot->rb;
    btVector3 t = ToBt(torque);
    switch (mode)
    {
    case ForceMode::Force:
        rb.applyTorque(t);
        break;
    case ForceMode::Acceleration:
    {
        // The torque that gives this angular acceleration: I * a.
        const btMatrix3x3& invInertia = rb.getInvInertiaTensorWorld();
        // A tensor with a zero determinant has no inverse, as when the inverse inertia about an
        // axis is zero; no torque is applied then.
        if (invInertia.determinant() != 0)
            rb.applyTorque(invInertia.inverse() * t);
        break;
    }
    case ForceMode::Impulse:
        rb.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
        break;
    }
    rb.activate(true);
}

void RigidBody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode)
{
    if (!slot || !slot->dynamic)
        return;
    btRigidBody& rb = *slot->rb;
    // Bullet measures the lever arm from the centre of mass, not from the object's origin. A force
    // of (0, 10, 0) applied 2 m along +X adds a torque of (0, 0, 20).
    btVector3 rel = ToBt(worldPoint) - rb.getCenterOfMassPosition();
    btVector3 f = ToBt(force);
    float m = std::max(mass, 1e-6f);
    switch (mode)
    {
    case ForceMode::Force:
        rb.applyForce(f, rel);
        break;
    case ForceMode::Acceleration:
        rb.applyForce(f * m, rel);
        break;
    case ForceMode::Impulse:
        rb.applyImpulse(f, rel);
        break;
    case ForceMode::VelocityChange:
        rb.applyImpulse(f * m, rel);
        break;
    }
    rb.activate(true);
}

void RigidBody::MovePosition(const Vec3& p)
{
    if (!slot || slot->dynamic)
    {
        transform().SetPosition(p);
        return;
    }
    // The target is a whole pose, so the first of the two Move calls fills in the other half from
    // the current pose. A later MoveRotation then finds hasTarget set and keeps the position given
    // here.
    if (!slot->hasTarget)
    {
        slot->targetRotation = slot->currentRotation;
        slot->hasTarget = true;
    }
    slot->targetPosition = p;
}

void RigidBody::MoveRotation(const Quat& q)
{
    if (!slot || slot->dynamic)
    {
        transform().SetRotation(q);
        return;
    }
    if (!slot->hasTarget)
    {
        slot->targetPosition = slot->currentPosition;
        slot->hasTarget = true;
    }
    slot->targetRotation = glm::normalize(q);
}

void RigidBody::Sleep()
{
    if (!slot || !slot->dynamic)
        return;
    // Velocities are cleared first so that the body does not resume its old motion when something
    // wakes it.
    slot->rb->setLinearVelocity(btVector3(0, 0, 0));
    slot->rb->setAngularVelocity(btVector3(0, 0, 0));
    slot->rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp()
{
    if (slot && slot->dynamic)
        slot->rb->activate(true);
}

bool RigidBody::IsSleeping() const { return slot && slot->dynamic && !slot->rb->isActive(); }

void RigidBody::Describe(TypeBuilder<RigidBody>& type)
{
    type.Field("mass", &RigidBody::mass)
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("constraints", &RigidBody::constraints)
        .Field("interpolation", &RigidBody::interpolation)
        .Field("collisionDetection", &RigidBody::collisionDetection)
        .Handler("WakeUp", &RigidBody::WakeUp)
        .Handler("Sleep", &RigidBody::Sleep);
}

void RigidBody::OnEnable() { Physics::World(scene()).Add(*this); }

void RigidBody::OnDisable()
{
    // Looks the world up instead of calling Physics::World, which would create one just to remove
    // a body from it.
    if (PhysicsWorld* world = scene().FindSystem<PhysicsWorld>())
        world->Remove(*this);
}
} // namespace ft
