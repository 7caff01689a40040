// Contacts after each physics step: which pairs touch (from Bullet's manifolds), which overlap a
// trigger (fresh tests of the broad-phase pairs), how their materials combine, and the begin /
// continue / end and enter / stay / exit calls to the components of both objects.
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

namespace ft
{
namespace
{
/// Manifold points at most this far apart count as touching (Bullet keeps points a little longer).
constexpr btScalar contactReportDistance = 0.01f;

// World velocity of the object at world point p, spin included: Bullet wants the offset from the
// centre of mass, so that is subtracted first. Anything that is not a rigid body counts as
// standing still.
btVector3 PointVelocity(const btCollisionObject* o, const btVector3& p)
{
    const btRigidBody* rb = btRigidBody::upcast(o);
    return rb ? rb->getVelocityInLocalPoint(p - rb->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// The index picks the child when the object is a compound. An unresolved collider and one without
// a material both fall back to the default material.
const PhysicsMaterial& MaterialOf(const btCollisionObject* o, int index)
{
    Collider* c = PhysicsWorldImpl::Resolve(o, index);
    return c && c->sharedMaterial() ? *c->sharedMaterial() : PhysicsMaterial::Default();
}

// Orders pairs by the first serial, then the second. The merge of old and new lists in
// GatherAndDispatch depends on both being sorted this way.
bool Before(const PhysicsWorldImpl::PairRecord& x, const PhysicsWorldImpl::PairRecord& y)
{
    return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
}

// Shared by both kinds of pair: for triggers, Begin, Continue and End become enter, stay and exit.
enum class Phase
{
    Begin,
    Continue,
    End
};

// Trigger overlaps of one pair of objects, per pair of colliders (a compound gives its children).
struct TriggerTest : btCollisionWorld::ContactResultCallback
{
    std::vector<PhysicsWorldImpl::PairRecord>& out;
    explicit TriggerTest(std::vector<PhysicsWorldImpl::PairRecord>& list) : out(list) {}
    // The base class would compare filter groups and masks here; the pairs tested have already
    // been through the broad-phase filter.
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // A positive distance is a gap. Surfaces that just touch, at distance 0, count as
        // overlapping.
        if (cp.getDistance() > 0)
            return 0;
        Collider* a = PhysicsWorldImpl::Resolve(w0->getCollisionObject(), index0);
        Collider* b = PhysicsWorldImpl::Resolve(w1->getCollisionObject(), index1);
        if (!a || !b || a == b)
            return 0;
        // The lower serial goes first, so a pair has one key whichever way round Bullet reports
        // it: 7 and 3 become (3, 7).
        if (a->serial() > b->serial())
            std::swap(a, b);
        PhysicsWorldImpl::PairRecord r;
        r.keyA = a->serial();
        r.keyB = b->serial();
        r.a = a;
        r.b = b;
        // Added once per contact point, so the same pair can appear several times until the caller
        // removes duplicates.
        out.push_back(r);
        return 0;
    }
};
} // namespace

// Pair-wise material rule, called by Bullet for every contact point it adds or refreshes.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1)
{
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    // Contacts sliding over the shared edge of two mesh triangles keep the face's normal, so
    // nothing bumps where a floor's triangles meet.
    if (o1->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    const PhysicsMaterial& m0 = MaterialOf(o0, index0);
    const PhysicsMaterial& m1 = MaterialOf(o1, index1);
    // Static friction holds a resting contact; dynamic friction takes over once the surfaces slide.
    btVector3 rel = PointVelocity(o0, cp.getPositionWorldOnA()) - PointVelocity(o1, cp.getPositionWorldOnB());
    // Removes the part of the motion along the normal: (3, -2, 0) against normal (0, 1, 0) leaves
    // (3, 0, 0). This has to follow the edge adjustment above, which may change the normal.
    btVector3 tangential = rel - cp.m_normalWorldOnB * rel.dot(cp.m_normalWorldOnB);
    // Squared lengths are compared to avoid a root; the threshold is a speed of 0.01, so 0.005
    // still uses static friction.
    bool sliding = tangential.length2() > btScalar(0.01 * 0.01);
    float f0 = sliding ? m0.dynamicFriction : m0.staticFriction;
    float f1 = sliding ? m1.dynamicFriction : m1.staticFriction;
    // Friction is only kept from going negative and may exceed 1, while restitution is held to
    // 0..1.
    cp.m_combinedFriction = std::max(0.0f, PhysicsMaterial::CombineValues(f0, m0.frictionCombine, f1, m1.frictionCombine));
    cp.m_combinedRestitution =
        std::clamp(PhysicsMaterial::CombineValues(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine),
                   0.0f, 1.0f);
    return true;
}

// Trigger pairs get no manifold, so the solver never pushes them apart. They stay in the
// broad-phase pair cache, where GatherAndDispatch picks them up.
bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b)
{
    const PhysicsObject* pa = InfoOf(a);
    const PhysicsObject* pb = InfoOf(b);
    if (pa && pb && (pa->isTrigger || pb->isTrigger))
        return false;
    return btCollisionDispatcher::needsCollision(a, b);
}

// The order of the tests matters. A kinematic body is moving but not dynamic, so it is kept
// against a static trigger by the trigger rule, yet dropped against a static wall by the solid
// rule that follows.
bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    const PhysicsObject* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsObject* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b)
        return true;
    if (!a->collides || !b->collides)
        return false;
    // The null test is needed because two objects without a body both hold null here and do not
    // belong together.
    if (a->owner && a->owner == b->owner)
        return false;
    if (!Layers::Collide(a->layer, b->layer))
        return false;
    // Trigger volumes report anything that moves: bodies, colliders riding them, controllers.
    if (a->isTrigger || b->isTrigger)
        return a->moving || b->moving;
    // Solid pairs need a body the simulation moves; kinematic and static things ignore each other.
    return a->dynamic || b->dynamic;
}

// Builds this step's sorted lists of touching and trigger pairs, compares them with the lists kept
// from the step before, calls the components, then keeps the new lists for next time.
void PhysicsWorldImpl::GatherAndDispatch()
{
    // Touching pairs, from the manifolds of the step just taken.
    rawContacts.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k)
        {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Negative distances are overlaps and pass; a gap of 0.005 is kept and one of 0.02 is
            // not.
            if (pt.getDistance() > contactReportDistance)
                continue;
            Collider* a = Resolve(m->getBody0(), pt.m_index0);
            Collider* b = Resolve(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b)
                continue;
            Vec3 normal = ToVec(pt.m_normalWorldOnB); // from b toward a
            if (a->serial() > b->serial())
            {
                std::swap(a, b);
                // Flipped along with the swap so that it still points toward a.
                normal = -normal;
            }
            Vec3 point = ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            rawContacts.push_back({a->serial(), b->serial(), a, b, point, normal, pt.getDistance()});
        }
    }
    // Brings all points of a pair together for the grouping below; a stable sort keeps the points
    // within a pair in the order Bullet gave them.
    std::stable_sort(rawContacts.begin(), rawContacts.end(), [](const RawContact& x, const RawContact& y) {
        return x.keyA != y.keyA ? x.keyA < y.keyA : x.keyB < y.keyB;
    });
    collisionsNow.clear();
    for (size_t i = 0; i < rawContacts.size(); ++i)
    {
        const RawContact& c = rawContacts[i];
        // A change of key starts a new record. Points keyed (1,2), (1,2), (1,5) give one record
        // with first 0 and count 2, and another with first 2 and count 1.
        if (collisionsNow.empty() || collisionsNow.back().keyA != c.keyA || collisionsNow.back().keyB != c.keyB)
        {
            PairRecord r;
            r.keyA = c.keyA;
            r.keyB = c.keyB;
            r.a = c.a;
            r.b = c.b;
            r.first = i;
            collisionsNow.push_back(r);
        }
        ++collisionsNow.back().count;
    }

    // Trigger overlaps, tested afresh on the poses after the step.
    triggersNow.clear();
    // When the tests are skipped the list stays empty, so overlaps from the last step still end in
    // the comparison below.
    if (standaloneTriggers > 0)
    {
        // The step found its pairs before it moved the bodies, so boxes and pairs are refreshed
        // for the new poses.
        world.updateAabbs();
        world.computeOverlappingPairs();
        TriggerTest test(triggersNow);
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
        {
            auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            const PhysicsObject* p0 = InfoOf(o0);
            const PhysicsObject* p1 = InfoOf(o1);
            if (p0 && p1 && (p0->isTrigger || p1->isTrigger))
                world.contactPairTest(o0, o1, test);
        }
        // Sorting comes first because std::unique removes only neighbouring duplicates.
        std::sort(triggersNow.begin(), triggersNow.end(), Before);
        triggersNow.erase(std::unique(triggersNow.begin(), triggersNow.end(),
                                      [](const PairRecord& x, const PairRecord& y) {
                                          return x.keyA == y.keyA && x.keyB == y.keyB;
                                      }),
                          triggersNow.end());
    }

    // What began, went on and ended since the last step, in a stable order. The lists are not
    // touched while components run, whatever they create or destroy.
    auto velocityOf = [](const Collider& c) {
        const ColliderSlot* s = c.slot;
        // Reads the stored velocity, since contact response during the step may have changed the
        // body's current one.
        if (s && s->owner)
            return ToVec(s->owner->preStepVelocity);
        if (const auto* cc = dynamic_cast<const CharacterController*>(&c))
            return cc->velocity();
        return Vec3(0.0f);
    };
    // Calls the components on a's side, then on b's, with `self` and `other` exchanged.
    auto deliver = [&](const PairRecord& pair, Phase phase, bool trigger) {
        for (int side = 0; side < 2; ++side)
        {
            ComponentRef<Collider> selfRef = side == 0 ? pair.a : pair.b;
            ComponentRef<Collider> otherRef = side == 0 ? pair.b : pair.a;
            Collider* self = selfRef.get();
            Collider* other = otherRef.get();
            // Fetched again for each side because the first side's calls may destroy either
            // collider; once one is gone the pair gets no more calls, not even for an end.
            if (!self || !other)
                return;
            if (!trigger)
            {
                // One object is refilled for every side and pair, which reuses its contact
                // storage. A component must copy whatever it wants to keep after its call.
                Collision& c = scratchCollision;
                c.contacts.clear();
                c.collider = other;
                c.gameObject = &other->gameObject();
                c.rigidbody = other->slot && other->slot->owner ? other->slot->owner->body : nullptr;
                c.transform = c.rigidbody ? &c.rigidbody->transform() : &other->transform();
                // Seen from `self`: falling at (0, -5, 0) onto something at rest gives (0, 5, 0).
                c.relativeVelocity = velocityOf(*other) - velocityOf(*self);
                // An ended pair comes from the previous step, and its first and count refer to
                // points that have since been replaced, so its contact list stays empty.
                if (phase != Phase::End)
                    for (size_t k = pair.first; k < pair.first + pair.count; ++k)
                    {
                        const RawContact& rc = rawContacts[k];
                        // The stored normal points toward a, so b's side gets it negated and each
                        // side sees a normal pointing toward itself. The colliders come from the
                        // checked references, not from the raw pointers stored with the point.
                        c.contacts.push_back({rc.point, side == 0 ? rc.normal : -rc.normal, rc.separation, self, other});
                    }
            }
            // The collider's own object, and the body's object when the collider sits on a child.
            const size_t base = receivers.size();
            GameObject& object = self->gameObject();
            // The components are copied as references first, because a call may add or remove
            // components while the loop runs.
            for (auto& comp : object.components())
                receivers.emplace_back(comp.get());
            RigidBody* rb = self->slot && self->slot->owner ? self->slot->owner->body : nullptr;
            // Without this comparison, a collider on the body's own object would have its
            // components called twice.
            if (rb && &rb->gameObject() != &object)
                for (auto& comp : rb->gameObject().components())
                    receivers.emplace_back(comp.get());
            for (size_t i = base; i < receivers.size(); ++i)
            {
                Component* comp = receivers[i].get();
                // Tested before every call, since an earlier receiver may have destroyed one of
                // the colliders. Leaving the loop still reaches the cleanup below.
                if (!selfRef || !otherRef)
                    break;
                // Also skips components that an earlier receiver destroyed or disabled.
                if (!comp || !comp->isActiveAndEnabled())
                    continue;
                if (trigger)
                {
                    if (phase == Phase::Begin)
                        comp->OnTriggerEnter(*other);
                    else if (phase == Phase::Continue)
                        comp->OnTriggerStay(*other);
                    else
                        comp->OnTriggerExit(*other);
                }
                else if (phase == Phase::Begin)
                    comp->OnCollisionBegin(scratchCollision);
                else if (phase == Phase::Continue)
                    comp->OnCollisionContinue(scratchCollision);
                else
                    comp->OnCollisionEnd(scratchCollision);
            }
            receivers.erase(receivers.begin() + static_cast<std::ptrdiff_t>(base), receivers.end());
        }
    };
    // Walks two sorted lists side by side. With (1,2), (1,5) before and (1,5), (2,3) now, it ends
    // (1,2), continues (1,5) and begins (2,3).
    auto diff = [&](const std::vector<PairRecord>& before, const std::vector<PairRecord>& now, bool trigger) {
        size_t i = 0, j = 0;
        while (i < before.size() || j < now.size())
        {
            if (j == now.size() || (i < before.size() && Before(before[i], now[j])))
                deliver(before[i++], Phase::End, trigger);
            else if (i == before.size() || Before(now[j], before[i]))
                deliver(now[j++], Phase::Begin, trigger);
            else
            {
                // The new record is passed on because its first and count match the current
                // contact points.
                deliver(now[j++], Phase::Continue, trigger);
                ++i;
            }
        }
    };
    diff(collisionsBefore, collisionsNow, false);
    diff(triggersBefore, triggersNow, true);
    // Swapping keeps the memory of both lists; the old one is cleared when the next step fills it.
    collisionsBefore.swap(collisionsNow);
    triggersBefore.swap(triggersNow);
}
} // namespace ft
