#include "engine/physics/CharacterController.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace ft
{
const FlagsCodec<CharacterController::CollisionFlags>::Names& FieldCodec<CharacterController::CollisionFlags>::Names()
{
    using F = CharacterController::CollisionFlags;
    static const FlagsCodec<F>::Names names = {
        {"None", static_cast<uint32_t>(F::None)},
        {"Sides", static_cast<uint32_t>(F::Sides)},
        {"Above", static_cast<uint32_t>(F::Above)},
        {"Below", static_cast<uint32_t>(F::Below)},
    };
    return names;
}

namespace
{
using Flags = CharacterController::CollisionFlags;

btTransform At(const Vec3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }

// One try at a move: up (jump and step lift), sideways with sliding, then down (fall, glue and the
// step back down). A try that steps onto ground too steep to stand on fails and is redone without
// the step.
class MoveSolver
{
public:
    MoveSolver(PhysicsWorldImpl& world, const CharacterController& controller, float radius, float halfCylinder)
        : w(world), cc(controller), shape(radius, 2.0f * halfCylinder), R(radius), half(halfCylinder),
          cosLimit(std::cos(std::clamp(controller.slopeLimit, 0.0f, 90.0f) * math::deg2Rad))
    {
        filter.self = &controller;
        filter.layerMask = Layers::All;
        filter.hitTriggers = false;
    }

    Vec3 pos{0.0f};
    Flags flags = Flags::None;
    std::vector<ControllerColliderHit> hits;
    bool failed = false;

    void Run(const Vec3& start, const Vec3& motion, bool step)
    {
        pos = start;
        flags = Flags::None;
        hits.clear();
        failed = false;
        stepping = step;
        footStart = start.y - half - R;
        const float up = std::max(motion.y, 0.0f);
        const float lift = up + (step ? cc.stepOffset : 0.0f);
        float lifted = 0.0f;
        if (lift > 0.0f)
        {
            RaycastHit hit;
            lifted = Advance(Vec3(0, lift, 0), hit);
            // A ceiling met by the step lift alone is no contact of the move.
            if (hit.collider && up > 0.0f)
                Record(hit, math::up, lifted);
        }
        const float stepLift = step ? std::clamp(lifted - up, 0.0f, cc.stepOffset) : 0.0f;
        Slide(Vec3(motion.x, 0.0f, motion.z));
        const float drop = std::max(-motion.y, 0.0f) + stepLift;
        if (drop > 0.0f)
            Drop(drop, stepLift > 0.0f);
    }

private:
    // Moves the capsule along `delta` until it meets something; returns the distance covered.
    float Advance(const Vec3& delta, RaycastHit& hit)
    {
        hit.collider = nullptr;
        const float length = math::Magnitude(delta);
        if (length < 1e-6f)
            return 0.0f;
        if (w.SweepClosest(shape, At(pos), At(pos + delta), filter, hit, false))
        {
            float travel = std::clamp(hit.distance, 0.0f, length);
            pos += delta * (travel / length);
            return travel;
        }
        pos += delta;
        return length;
    }

    void Record(const RaycastHit& hit, const Vec3& direction, float travelled)
    {
        // Which part of the capsule touched: the lower cap, the upper cap, or the sides.
        const float bottomCenter = pos.y - half, topCenter = pos.y + half;
        if (hit.point.y <= bottomCenter - R * 0.05f)
            flags = flags | Flags::Below;
        else if (hit.point.y >= topCenter + R * 0.05f)
            flags = flags | Flags::Above;
        else
            flags = flags | Flags::Sides;
        ControllerColliderHit h;
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = math::Normalized(direction);
        h.moveLength = travelled;
        h.collider = hit.collider;
        h.controller = const_cast<CharacterController*>(&cc);
        h.gameObject = &hit.collider->gameObject();
        h.transform = hit.transform;
        h.rigidbody = hit.rigidbody;
        hits.push_back(h);
    }

    // The face under a contact (a step's top rather than the rounded normal at its edge).
    Vec3 SurfaceNormal(const RaycastHit& hit) const
    {
        // Probed a little beyond the contact, away from the capsule, where the face lies.
        Vec3 outward = math::Normalized(Vec3(hit.point.x - pos.x, 0.0f, hit.point.z - pos.z));
        Vec3 origin = hit.point + outward * 0.02f + Vec3(0, 0.05f, 0);
        RaycastHit below;
        if (w.RayClosest(origin, math::down, 0.1f, filter, &below) && below.normal.y > 0.0f)
            return below.normal;
        return hit.normal;
    }

    void Slide(Vec3 remaining)
    {
        const Vec3 wanted = remaining;
        for (int i = 0; i < 5 && math::SqrMagnitude(remaining) > 1e-10f; ++i)
        {
            RaycastHit hit;
            const float length = math::Magnitude(remaining);
            const float travel = Advance(remaining, hit);
            if (!hit.collider)
                return;
            Record(hit, remaining, travel);
            remaining *= 1.0f - travel / length;
            const Vec3 n = hit.normal;
            // A walkable face low enough to step onto is slid along (up a ramp); anything else is a
            // wall, slid along horizontally so the controller never climbs it.
            const float stepTop = stepping ? footStart + cc.stepOffset : pos.y - half;
            if (n.y >= cosLimit && hit.point.y <= stepTop + 1e-4f)
                remaining -= n * glm::dot(remaining, n);
            else
            {
                Vec3 wall = math::Normalized(Vec3(n.x, 0.0f, n.z));
                if (wall == Vec3(0.0f))
                    return;
                remaining -= wall * glm::dot(remaining, wall);
            }
            if (glm::dot(remaining, wanted) <= 0.0f)
                return;
        }
    }

    void Drop(float distance, bool afterStep)
    {
        Vec3 remaining(0.0f, -distance, 0.0f);
        for (int i = 0; i < 4 && remaining.y < -1e-6f; ++i)
        {
            RaycastHit hit;
            const float length = math::Magnitude(remaining);
            const float travel = Advance(remaining, hit);
            if (!hit.collider)
                return;
            Record(hit, remaining, travel);
            // A step is only a step if what it lands on is no higher than the step offset above
            // the feet, and flat enough to stand on.
            if (afterStep && hit.point.y > footStart + cc.stepOffset + 1e-3f)
            {
                failed = true;
                return;
            }
            if (SurfaceNormal(hit).y >= cosLimit)
                return; // standing
            if (afterStep)
            {
                failed = true;
                return;
            }
            // Too steep: slide down along it.
            Vec3 rest = remaining * (1.0f - travel / length);
            remaining = rest - hit.normal * glm::dot(rest, hit.normal);
        }
    }

    PhysicsWorldImpl& w;
    const CharacterController& cc;
    QueryFilter filter;
    btCapsuleShape shape;
    float R, half;
    float cosLimit;
    float footStart = 0.0f;
    bool stepping = false;
};
} // namespace

CharacterController::CollisionFlags CharacterController::Move(const Vec3& motion)
{
    if (!isActiveAndEnabled())
    {
        Log::Warning("CharacterController on '" + name() + "': Move called while it is disabled or inactive");
        return CollisionFlags::None;
    }
    PhysicsWorldImpl& w = Physics::World(scene()).impl();
    // Whatever game code moved earlier in this step (a platform's mover, say) is met where it is
    // now, not where the last physics step left it.
    w.SyncTransforms();
    ColliderSlot* own = w.SlotOf(*this);
    const float dt = scene().time().dt();
    Transform& tf = transform();
    const Vec3 startPosition = tf.position();
    if (math::Magnitude(motion) < minMoveDistance || !own || !own->object)
    {
        lastVelocity = Vec3(0.0f);
        return flags;
    }

    const Vec3 scale = glm::abs(tf.lossyScale());
    const float r = std::max(radius * std::max(scale.x, scale.z), 1e-3f);
    const float halfCylinder = std::max(0.0f, height * scale.y * 0.5f - r);
    const float skin = std::max(skinWidth, 0.0f);
    MoveSolver solver(w, *this, r + skin, halfCylinder);

    // Out of whatever pushed into the capsule since the last move (platforms, teleports).
    const Vec3 capsuleCenter = tf.TransformPoint(center);
    Vec3 start = capsuleCenter;
    btCapsuleShape probe(r + skin, 2.0f * halfCylinder);
    QueryFilter solid;
    solid.self = this;
    for (int i = 0; i < 4; ++i)
    {
        Vec3 push;
        if (!w.Penetration(probe, At(start), solid, push))
            break;
        start += push * 1.01f;
    }

    const bool canStep = stepOffset > 0.0f && isGrounded() && (motion.x * motion.x + motion.z * motion.z) > 1e-10f;
    solver.Run(start, motion, canStep);
    if (solver.failed)
        solver.Run(start, motion, false);

    tf.SetPosition(startPosition + (solver.pos - capsuleCenter));
    w.UpdateStandalone(*own);
    flags = solver.flags;
    lastVelocity = dt > 0.0f ? (tf.position() - startPosition) / dt : Vec3(0.0f);

    // Hits go out once the move is complete, so a handler may move or destroy things safely.
    std::vector<ControllerColliderHit> report = std::move(solver.hits);
    ComponentRef<CharacterController> self(this);
    for (const ControllerColliderHit& hit : report)
    {
        ComponentRef<Collider> other(hit.collider);
        if (!self)
            break;
        if (!other)
            continue;
        Messages::Send(gameObject(), "OnControllerColliderHit", MessageArg::Record(hit), Receiver::Optional);
        if (self && other)
            onColliderHit.Raise(hit);
    }
    return self ? flags : CollisionFlags::None;
}

bool CharacterController::SimpleMove(const Vec3& speed)
{
    if (!isActiveAndEnabled())
        return false;
    const float dt = scene().time().dt();
    const Vec3 gravity = Physics::World(scene()).gravity();
    if (isGrounded())
        fallSpeed = 0.0f;
    fallSpeed += gravity.y * dt;
    Move(Vec3(speed.x * dt, fallSpeed * dt, speed.z * dt));
    return isGrounded();
}

ColliderShape CharacterController::Shape() const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.axis = 1;
    return s;
}

void CharacterController::Describe(TypeBuilder<CharacterController>& type)
{
    type.Base<Collider>()
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}
} // namespace ft
