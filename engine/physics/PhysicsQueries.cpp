// Ray, sweep and overlap queries on the physics world, the controller's sweeps, and the debug
// outlines. Single-hit rays and line casts allocate nothing: sight checks run thousands a frame.
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace ft
{
// Turns a Bullet hit back into the collider that owns it. A body needs the child index to tell its
// colliders apart; without a valid one the answer is clear only if it has a single child.
// Otherwise the result is null, which Accepts refuses.
Collider* PhysicsWorldImpl::Resolve(const btCollisionObject* object, int childIndex)
{
    const PhysicsObject* info = InfoOf(object);
    if (!info)
        return nullptr;
    if (info->isBody)
    {
        const auto* b = static_cast<const BodySlot*>(info);
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
            return b->children[static_cast<size_t>(childIndex)]->collider;
        return b->children.size() == 1 ? b->children[0]->collider : nullptr;
    }
    return static_cast<const ColliderSlot*>(info)->collider;
}

// An explicit choice by the caller wins; the world's own setting counts only for UseGlobal.
bool PhysicsWorldImpl::ResolveQueryTriggers(QueryTriggers t) const
{
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && owner.queriesHitTriggers);
}

// The one filter shared by rays, sweeps and overlaps. A null collider is refused here, so callers
// may pass the result of Resolve unchecked.
bool PhysicsWorldImpl::Accepts(const QueryFilter& f, const btCollisionObject* object, Collider* c) const
{
    if (!c)
        return false;
    const PhysicsObject* info = InfoOf(object);
    const bool trigger = info && info->isTrigger;
    if (trigger && !f.hitTriggers)
        return false;
    const int layer = c->gameObject().layer();
    // The shift binds before the mask: layerMask 5 (binary 101) lets layers 0 and 2 through, while
    // layer 1 gives 5 >> 1 = 2, whose lowest bit is 0.
    if (!(f.layerMask >> layer & 1u))
        return false;
    // The public queries in this file leave self null and skip this block. With self set, triggers
    // are refused even if hitTriggers is on.
    if (f.self)
    {
        // A controller meets solid things on layers it collides with, outside its own hierarchy.
        if (trigger || c == f.self || !Layers::Collide(f.self->gameObject().layer(), layer) ||
            c->transform().IsChildOf(f.self->transform()))
            return false;
    }
    return true;
}

// Gives the finite length a query needs, since hits are measured as fractions of it. A negative
// limit becomes 0.
float PhysicsWorldImpl::QueryLength(const Vec3& origin, float maxDistance) const
{
    if (std::isfinite(maxDistance))
        return std::max(0.0f, maxDistance);
    // Unlimited: just past the far side of everything in the world, which keeps precision.
    btVector3 mn, mx;
    broadphase.getBroadphaseAabb(mn, mx);
    btVector3 center = (mn + mx) * btScalar(0.5);
    // Distance to the centre of the world's bounds, plus half their diagonal, plus a spare 10. For
    // bounds (-3,0,-4) to (3,0,4) and an origin at (0,12,0) this is 12 + 5 + 10 = 27.
    return (ToBt(origin) - center).length() + (mx - mn).length() * btScalar(0.5) + 10.0f;
}

namespace
{
// Expects dir to have unit length. The point is placed on the line from origin, which is right for
// a ray; for a swept shape it would be a point on the path of its centre, not the contact.
void FillHit(RaycastHit& hit, Collider* c, float distance, const Vec3& origin, const Vec3& dir, const btVector3& normal)
{
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = math::Normalized(ToVec(normal));
    hit.collider = c;
    hit.transform = &c->transform();
    hit.rigidbody = c->attachedRigidbody();
}

// Shared broad-phase test: standalone objects are filtered whole, bodies child by child later.
template <typename Base> struct Filtered : Base
{
    const PhysicsWorldImpl& world;
    const QueryFilter& filter;
    Filtered(const PhysicsWorldImpl& w, const QueryFilter& f) : world(w), filter(f) {}
    // Replaces Bullet's group and mask test. A body passes whole because its children may sit on
    // different layers, so each hit on it must go through Accepted afterwards.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* info = InfoOf(o);
        if (!info || !info->collides)
            return false;
        if (info->isBody)
            return true;
        return world.Accepts(filter, o, static_cast<const ColliderSlot*>(info)->collider);
    }
    Collider* Accepted(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shapeInfo) const
    {
        // For a body the triangle index field carries the child index. Without shape info, -1
        // leaves Resolve to fall back on an only child.
        Collider* c = PhysicsWorldImpl::Resolve(o, shapeInfo ? shapeInfo->m_triangleIndex : -1);
        return world.Accepts(filter, o, c) ? c : nullptr;
    }
};

// Every accepted collider once, at its nearest hit.
struct Gathered
{
    // The two lists run in parallel: fractions[i] belongs to hits[i]. Both must start empty, or
    // Add would look up fractions that do not exist.
    std::vector<RaycastHit>& hits;
    std::vector<float>& fractions;
    // Looks through the hits so far, so a collider reported several times, such as once per mesh
    // triangle, keeps one entry. On equal fractions the first report stays. Distance, transform
    // and rigidbody are left for Finish to fill. Rays pass no point, because Finish works theirs
    // out from the distance.
    void Add(Collider* c, btScalar fraction, const btVector3& normal, const btVector3* point)
    {
        for (size_t i = 0; i < hits.size(); ++i)
            if (hits[i].collider == c)
            {
                if (fraction < fractions[i])
                {
                    fractions[i] = fraction;
                    hits[i].normal = ToVec(normal);
                    if (point)
                        hits[i].point = ToVec(*point);
                }
                return;
            }
        RaycastHit h;
        h.collider = c;
        h.normal = ToVec(normal);
        if (point)
            h.point = ToVec(*point);
        hits.push_back(h);
        fractions.push_back(fraction);
    }
};

// Walks the colliders whose boxes a ray crosses, nearest hit first pruning the rest. Boxes are
// tested exactly with Bullet's slab test; other shapes with Bullet's single-object ray test.
struct RayWalk : btBroadphaseRayCallback
{
    const PhysicsWorldImpl& world;
    const QueryFilter& filter;
    btVector3 from, to;
    btScalar length;
    /// Nearest accepted hit so far (fraction of the ray); hits beyond it are not looked for.
    btScalar best = 1;
    // Any accepted hit will do: the walk ends at the first one, which need not be the nearest.
    bool anyHit = false;
    // Keeps each accepted collider in gathered, which must then be set; best stays at 1 so that
    // nothing is pruned.
    bool all = false;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    Gathered* gathered = nullptr;

    // Fills in the base class fields that Bullet's tree walk reads. The two ends must differ,
    // because the direction is divided by their distance.
    RayWalk(const PhysicsWorldImpl& w, const QueryFilter& f, const btVector3& rayFrom, const btVector3& rayTo)
        : world(w), filter(f), from(rayFrom), to(rayTo)
    {
        btVector3 dir = to - from;
        length = dir.length();
        dir /= length;
        for (int i = 0; i < 3; ++i)
        {
            // A ray parallel to an axis gets a huge inverse in place of a division by zero. The
            // sign picks the box side met first on that axis: 1, the maximum side, for a ray
            // running towards negative values.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // The direction has unit length, so limits along the ray are in world units here, while
        // best and the hit fractions run from 0 to 1.
        m_lambda_max = length;
    }

    // Called for each box the tree walk reaches, in no promised order of distance, so a nearer hit
    // may still follow and replace an earlier one.
    bool process(const btBroadphaseProxy* proxy) override
    {
        if (best <= 0)
            return false; // any-hit query answered
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* info = InfoOf(o);
        if (!info || !info->collides)
            return true;
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar entry = 0;
        // Skips boxes entered beyond the nearest hit so far. With a 40 unit ray and best at 0.25,
        // a box first met after 10 units cannot hold a nearer hit. When all hits are wanted this
        // must not prune.
        if (!all && !(btRayAabb2(from, m_rayDirectionInverse, m_signs, bounds, entry, 0, best * length)))
            return true;
        if (info->isBody)
        {
            const auto* b = static_cast<const BodySlot*>(info);
            // Testing the children one by one gives the collider directly, with no child index to
            // resolve. Each child's pose is relative to the body, so it is multiplied onto the
            // body's transform.
            for (size_t i = 0; i < b->children.size(); ++i)
                Test(o, b->children[i]->collider, b->children[i]->shape.get(),
                     o->getWorldTransform() * b->ChildPose(static_cast<int>(i)));
        }
        else
            Test(o, static_cast<const ColliderSlot*>(info)->collider, o->getCollisionShape(), o->getWorldTransform());
        return true;
    }

    // Filters before the shape test, so a refused collider costs no geometry work and never
    // shortens the ray for those behind it.
    void Test(const btCollisionObject* o, Collider* c, const btCollisionShape* shape, const btTransform& pose)
    {
        if (!world.Accepts(filter, o, c))
            return;
        // Goes in as the farthest fraction still of interest and comes back as the hit. Gathering
        // passes 1, so a collider behind another is still found.
        btScalar fraction = all ? btScalar(1) : best;
        btVector3 n;
        if (!PhysicsWorldImpl::RayShape(from, to, o, shape, pose, fraction, n))
            return;
        if (all)
        {
            gathered->Add(c, fraction, n, nullptr);
            return;
        }
        // Zero makes process return at once for the remaining boxes. The true fraction is kept
        // apart in hitFraction.
        best = anyHit ? btScalar(0) : fraction;
        hitFraction = fraction;
        collider = c;
        normal = n;
    }
    btScalar hitFraction = 1;
};

struct ClosestSweep : Filtered<btCollisionWorld::ConvexResultCallback>
{
    // Stays null until a hit is accepted, which is how SweepClosest tells a miss.
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    bool skipStartOverlap = false;
    using Filtered::Filtered;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // At fraction 0 the shape already touches the collider where it starts. Leaving the
        // closest fraction alone lets the sweep go on to what lies ahead.
        if (skipStartOverlap && r.m_hitFraction <= btScalar(0))
            return m_closestHitFraction;
        Collider* c = Accepted(r.m_hitCollisionObject, r.m_localShapeInfo);
        // A refused hit also leaves the limit unchanged, so a filtered collider does not hide an
        // accepted one behind it.
        if (!c || r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = c;
        // A normal given in the object's own space is turned by the object's rotation only; a
        // direction must not be moved by its position.
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Needs no transform: Bullet reports sweep hit points in world space, despite the field's
        // name.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct AllSweeps : Filtered<btCollisionWorld::ConvexResultCallback>
{
    Gathered* out = nullptr;
    using Filtered::Filtered;
    // Returns the limit without ever lowering it, so Bullet keeps reporting colliders behind the
    // first. Those touched at the very start are left out, as their fraction of 0 gives no
    // distance to travel.
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        if (r.m_hitFraction <= btScalar(0))
            return m_closestHitFraction;
        if (Collider* c = Accepted(r.m_hitCollisionObject, r.m_localShapeInfo))
            out->Add(c, r.m_hitFraction,
                     normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal,
                     &r.m_hitPointLocal);
        return m_closestHitFraction;
    }
};

// Serves two jobs in one contact test: OverlapSphere sets found to list colliders, and Penetration
// reads push and deepest. The probe must be set for both, since it decides which side of a contact
// is the other object.
struct Overlaps : Filtered<btCollisionWorld::ContactResultCallback>
{
    const btCollisionObject* probe = nullptr;
    std::vector<Collider*>* found = nullptr;
    bool skipDynamic = false;
    // Penetration: the deepest push out of the accepted colliders.
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
    btScalar tolerance = 0;
    using Filtered::Filtered;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // The probe may be either object of the pair, so it is told by its address; the child
        // index and the direction of the normal follow from that.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = probeFirst ? index1 : index0;
        // Distance is negative when shapes overlap. With a tolerance of 0.001, a contact at
        // -0.0005 is dropped and one at -0.02 counts; with 0, shapes that just touch count too.
        if (cp.getDistance() > -tolerance)
            return 0;
        const PhysicsObject* info = InfoOf(other);
        if (skipDynamic && info && info->dynamic)
            return 0;
        Collider* c = PhysicsWorldImpl::Resolve(other, index);
        if (!world.Accepts(filter, other, c))
            return 0;
        if (found && std::find(found->begin(), found->end(), c) == found->end())
            found->push_back(c);
        // Only the single deepest contact sets the push. It is not a sum, so a probe caught
        // between several colliders may still overlap one after moving.
        if (-cp.getDistance() > deepest)
        {
            deepest = -cp.getDistance();
            // The normal points from body 1 toward body 0; the push moves the probe out.
            push = (probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * deepest;
        }
        return 0;
    }
};

btTransform At(const Vec3& p) { return btTransform(btQuaternion::getIdentity(), ToBt(p)); }
} // namespace

// Leaves hit untouched when nothing is met. It does not bring the world up to date itself; the
// public casts call SyncStructure first.
bool PhysicsWorldImpl::SweepClosest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                                    const QueryFilter& filter, RaycastHit& hit, bool skipStartOverlap) const
{
    ClosestSweep cb(*this, filter);
    cb.skipStartOverlap = skipStartOverlap;
    world.convexSweepTest(&shape, from, to, cb);
    if (!cb.collider)
        return false;
    const btVector3 travel = to.getOrigin() - from.getOrigin();
    // The fraction covers the path of the shape's origin, so 0.25 of an 8 unit sweep is a distance
    // of 2. The point beside it is the contact, not a place on that path.
    hit.distance = cb.m_closestHitFraction * travel.length();
    hit.point = ToVec(cb.point);
    hit.normal = math::Normalized(ToVec(cb.normal));
    hit.collider = cb.collider;
    hit.transform = &cb.collider->transform();
    hit.rigidbody = cb.collider->attachedRigidbody();
    return true;
}

// Finds how to move the shape out of the solid things it is in. Dynamic bodies are ignored, and
// push is zero when the result is false.
bool PhysicsWorldImpl::Penetration(const btConvexShape& shape, const btTransform& pose, const QueryFilter& filter,
                                   Vec3& push) const
{
    // A temporary object that is never added to the world, so other queries cannot meet it and
    // nothing has to be removed afterwards.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&shape));
    probe.setWorldTransform(pose);
    Overlaps cb(*this, filter);
    cb.probe = &probe;
    cb.skipDynamic = true;
    cb.tolerance = 1e-3f;
    const_cast<btDiscreteDynamicsWorld&>(world).contactTest(&probe, cb);
    push = ToVec(cb.push);
    return cb.deepest > 0;
}

// --- Public queries ----------------------------------------------------------------------------

bool PhysicsWorldImpl::RayShape(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                                const btCollisionShape* shape, const btTransform& pose, btScalar& fraction,
                                btVector3& normal)
{
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    {
        // In the box's own space the test is against an axis-aligned box around zero. The pose
        // only turns and moves, so the fraction found there holds for the world ray too.
        const btTransform toLocal = pose.inverse();
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // Works on a copy, so that a refused hit cannot alter the caller's limit.
        btScalar param = fraction;
        btVector3 n(0, 0, 0);
        // A ray starting inside the box does not hit it (the slab test gives no face then).
        if (!btRayAabb(toLocal * from, toLocal * to, -half, half, param, n) || n.isZero())
            return false;
        fraction = param;
        normal = pose.getBasis() * -n; // the slab test's normal faces into the box
        return true;
    }
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
    {
        // Sight lines end on the player's body; the closed form is far cheaper than a convex cast.
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
        // Points on the ray are m + d * t as seen from the centre, so a hit solves a*t*t + 2*b*t +
        // c = 0. From 0 to 10 along x with radius 1 at x = 5: a = 100, b = -50, c = 24, disc =
        // 100, and t = (50 - 10) / 100 = 0.4, a hit 4 units along.
        const btVector3 d = to - from, m = from - pose.getOrigin();
        const btScalar a = d.length2(), b = m.dot(d), c = m.length2() - r * r;
        if (c <= 0 || a <= 0) // like a box, a sphere the ray starts in is not hit
            return false;
        const btScalar disc = b * b - a * c;
        if (disc < 0)
            return false;
        // The smaller root is where the ray enters. A negative one means the sphere lies behind
        // the start.
        const btScalar t = (-b - btSqrt(disc)) / a;
        if (t < 0 || t > fraction)
            return false;
        fraction = t;
        normal = (m + d * t).normalized();
        return true;
    }
    // Receives hits for the other shapes, of which a mesh may report several; the strict
    // comparison keeps the nearest and leaves out those at or beyond the caller's limit.
    struct Nearest : btCollisionWorld::RayResultCallback
    {
        btVector3 normal{0, 0, 0};
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
        {
            if (r.m_hitFraction < m_closestHitFraction)
            {
                m_closestHitFraction = r.m_hitFraction;
                m_collisionObject = r.m_collisionObject;
                normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            }
            return m_closestHitFraction;
        }
    } nearest;
    nearest.m_closestHitFraction = fraction;
    // Triangles facing away from the ray are not hit, so a mesh lets rays out from its inner side.
    nearest.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // Pairs the object with the given shape and pose, so one child of a body is tested alone, not
    // the body's whole shape.
    btCollisionObjectWrapper wrap(nullptr, shape, object, pose, -1, -1);
    btCollisionWorld::rayTestSingleInternal(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), &wrap, nearest);
    if (!nearest.m_collisionObject)
        return false;
    fraction = nearest.m_closestHitFraction;
    normal = nearest.normal;
    return true;
}

// Without a hit to fill, the caller only wants yes or no, and the walk stops at the first accepted
// collider. Expects a unit direction, a positive length and a world already synchronised.
bool PhysicsWorldImpl::RayClosest(const Vec3& origin, const Vec3& dir, float length, const QueryFilter& filter,
                                  RaycastHit* hit) const
{
    RayWalk walk(*this, filter, ToBt(origin), ToBt(origin + dir * length));
    walk.anyHit = hit == nullptr;
    const_cast<btDbvtBroadphase&>(broadphase).rayTest(walk.from, walk.to, walk);
    if (!walk.collider)
        return false;
    if (hit)
        FillHit(*hit, walk.collider, walk.hitFraction * length, origin, dir, walk.normal);
    return true;
}

namespace
{
bool CastRay(PhysicsWorldImpl& w, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             QueryTriggers triggers, RaycastHit* hit)
{
    // Must come before QueryLength, which reads the bounds of the world.
    w.SyncStructure();
    const float len2 = glm::dot(direction, direction);
    // The negated comparisons also turn away NaN. The squared limit means a direction shorter than
    // about 0.000001 is refused, before it is divided by its length.
    if (!(len2 > 1e-12f) || !(maxDistance > 0.0f))
        return false;
    const Vec3 dir = direction / std::sqrt(len2);
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    return w.RayClosest(origin, dir, w.QueryLength(origin, maxDistance), filter, hit);
}
} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers)
{
    // Counts refused rays as well. Both line casts pass through Raycast and are counted there;
    // RaycastAll and the sweeps are not.
    ++rayCastCount;
    return CastRay(*state, origin, direction, maxDistance, layerMask, triggers, &hit);
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers)
{
    ++rayCastCount;
    return CastRay(*state, origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                            QueryTriggers triggers)
{
    // The offset serves as an unscaled direction, since Raycast normalises it, and the distance
    // ends the ray at the end point. Equal points give no hit.
    return Raycast(start, end - start, hit, math::Distance(start, end), layerMask, triggers);
}

bool PhysicsWorld::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask, QueryTriggers triggers)
{
    return Raycast(start, end - start, math::Distance(start, end), layerMask, triggers);
}

namespace
{
// Hits gathered by fraction: distances and points from the query, nearest first.
int Finish(std::vector<RaycastHit>& hits, const std::vector<float>& fractions, float length, const Vec3& origin,
           const Vec3& dir, bool pointsFromQuery)
{
    // Runs before the sort, while hits and fractions still share their order; afterwards only hits
    // is in order of distance.
    for (size_t i = 0; i < hits.size(); ++i)
    {
        RaycastHit& h = hits[i];
        // FillHit overwrites the point with one on the query's line, so a sweep's contact point is
        // saved and put back.
        Vec3 point = h.point;
        FillHit(h, h.collider, fractions[i] * length, origin, dir, ToBt(h.normal));
        if (pointsFromQuery)
            h.point = point;
    }
    // The stable sort leaves hits at equal distance in the order they were gathered.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}
} // namespace

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, uint32_t layerMask, QueryTriggers triggers)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    // Cleared before the checks, so a refused query gives an empty list and not the hits of an
    // earlier one.
    hits.clear();
    const float len2 = glm::dot(direction, direction);
    if (!(len2 > 1e-12f) || !(maxDistance > 0.0f))
        return 0;
    const Vec3 dir = direction / std::sqrt(len2);
    const float length = w.QueryLength(origin, maxDistance);
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    std::vector<float> fractions;
    Gathered gathered{hits, fractions};
    RayWalk walk(w, filter, ToBt(origin), ToBt(origin + dir * length));
    walk.all = true;
    walk.gathered = &gathered;
    w.broadphase.rayTest(walk.from, walk.to, walk);
    return Finish(hits, fractions, length, origin, dir, false);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggers triggers)
{
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

namespace
{
// The pose of a capsule whose cap centres are p1 and p2 (Bullet's capsules run along y).
btTransform CapsulePose(const Vec3& p1, const Vec3& p2, float& cylinder)
{
    // The cylinder length is the distance between the cap centres, without the caps. Centres at y
    // = 0.5 and 1.5 with radius 0.5 give a cylinder of 1, a middle at y = 1 and a full height of
    // 2.
    Vec3 axis = p2 - p1;
    cylinder = math::Magnitude(axis);
    // Centres that nearly coincide have no axis to divide by; the capsule is then practically a
    // sphere, and its rotation does not matter.
    Quat q = cylinder > 1e-6f ? math::FromToRotation(math::up, axis / cylinder) : math::identity;
    return ToBt((p1 + p2) * 0.5f, q);
}
} // namespace

// The distance reported is how far the centre travels: a sphere of radius 0.5 heading straight at
// a wall 5 away hits at 4.5. Colliders it already touches at the start are passed over.
bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggers triggers)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    const Vec3 dir = math::Normalized(direction);
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f))
        return false;
    const float length = w.QueryLength(origin, maxDistance);
    btSphereShape sphere(radius);
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    return w.SweepClosest(sphere, At(origin), At(origin + dir * length), filter, hit, true);
}

bool PhysicsWorld::CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                               RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    const Vec3 dir = math::Normalized(direction);
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f))
        return false;
    // Measured from the middle of the capsule, which is also the origin of its pose and so the
    // start of the sweep.
    const float length = w.QueryLength((point1 + point2) * 0.5f, maxDistance);
    float cylinder = 0.0f;
    btTransform from = CapsulePose(point1, point2, cylinder);
    btCapsuleShape capsule(radius, cylinder);
    // Copying the whole pose keeps the rotation the same at both ends, so the capsule slides
    // without turning.
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir * length));
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    return w.SweepClosest(capsule, from, to, filter, hit, true);
}

namespace
{
// Needs an empty hits list, which both callers see to. Passing true to Finish keeps the contact
// points that Bullet reported.
int SweepAll(PhysicsWorldImpl& w, const btConvexShape& shape, const btTransform& from, const Vec3& dir, float length,
             const QueryFilter& filter, std::vector<RaycastHit>& hits)
{
    std::vector<float> fractions;
    Gathered gathered{hits, fractions};
    AllSweeps cb(w, filter);
    cb.out = &gathered;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir * length));
    w.world.convexSweepTest(&shape, from, to, cb);
    return Finish(hits, fractions, length, ToVec(from.getOrigin()), dir, true);
}
} // namespace

int PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, std::vector<RaycastHit>& hits,
                                float maxDistance, uint32_t layerMask, QueryTriggers triggers)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    hits.clear();
    const Vec3 dir = math::Normalized(direction);
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f))
        return 0;
    btSphereShape sphere(radius);
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    return SweepAll(w, sphere, At(origin), dir, w.QueryLength(origin, maxDistance), filter, hits);
}

int PhysicsWorld::CapsuleCastAll(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                                 std::vector<RaycastHit>& hits, float maxDistance, uint32_t layerMask,
                                 QueryTriggers triggers)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    hits.clear();
    const Vec3 dir = math::Normalized(direction);
    if (dir == Vec3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f))
        return 0;
    float cylinder = 0.0f;
    btTransform from = CapsulePose(point1, point2, cylinder);
    btCapsuleShape capsule(radius, cylinder);
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    return SweepAll(w, capsule, from, dir, w.QueryLength((point1 + point2) * 0.5f, maxDistance), filter, hits);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    std::vector<Collider*> found;
    // Also refuses a NaN radius, and returns before a shape is built from it.
    if (!(radius > 0.0f))
        return found;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(At(center));
    QueryFilter filter{layerMask, w.ResolveQueryTriggers(triggers), nullptr};
    Overlaps cb(w, filter);
    cb.probe = &probe;
    cb.found = &found;
    w.world.contactTest(&probe, cb);
    // Ordering by serial makes the result independent of the order in which Bullet reports
    // contacts.
    std::sort(found.begin(), found.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
    return found;
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggers triggers)
{
    // Builds and sorts the full list just to see whether it is empty, so it costs as much as
    // OverlapSphere.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

// --- Debug outlines ----------------------------------------------------------------------------

namespace
{
// Stands in for Bullet's debug drawer and stores lines where a drawer would paint them. Contact
// points and text are dropped, while warnings go to the log.
class OutlineCollector : public btIDebugDraw
{
public:
    explicit OutlineCollector(std::vector<PhysicsDebugLine>& lines) : out(lines) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override
    {
        out.push_back({ToVec(from), ToVec(to), Color(color.x(), color.y(), color.z())});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning(std::string("Physics: ") + text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }

private:
    // Held by reference, so the list must outlive the collector.
    std::vector<PhysicsDebugLine>& out;
    int mode = DBG_DrawWireframe;
};
} // namespace

// Appends to out without clearing it, so outlines can be added to lines already there.
void PhysicsWorld::DebugLines(std::vector<PhysicsDebugLine>& out)
{
    PhysicsWorldImpl& w = *state;
    w.SyncStructure();
    OutlineCollector collector(out);
    btIDebugDraw* previous = w.world.getDebugDrawer();
    w.world.setDebugDrawer(&collector);
    const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        const btCollisionObject* o = objects[i];
        const PhysicsObject* info = InfoOf(o);
        if (!info || !info->collides)
            continue;
        btVector3 color(0.6f, 0.6f, 0.6f);
        // The first match decides the colour, so a trigger that is also a body is drawn as a
        // trigger. Plain bodies are orange while awake and blue while asleep; the rest stay grey.
        if (info->isTrigger)
            color = btVector3(0.2f, 0.9f, 0.3f);
        else if (info->isController)
            color = btVector3(0.2f, 0.9f, 0.9f);
        else if (info->isBody)
            color = o->isActive() ? btVector3(1.0f, 0.6f, 0.1f) : btVector3(0.3f, 0.4f, 1.0f);
        w.world.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), color);
    }
    // The collector lives only in this call, so the former drawer must go back before the world is
    // left pointing at it.
    w.world.setDebugDrawer(previous);
}
} // namespace ft
