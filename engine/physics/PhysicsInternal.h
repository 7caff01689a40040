#pragma once
// Inside the physics folder only: the Bullet objects behind the world, and what each Bullet
// collision object points back to. Public headers never include Bullet.
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

// Bullet's inline box code trips GCC's flow analysis once a box's virtual functions are emitted here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>
#pragma GCC diagnostic pop

#include <memory>
#include <vector>

namespace ft
{
inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(glm::normalize(q)), ToBt(p)); }

struct BodySlot;

/// What every Bullet collision object of the world points back to (its user pointer).
struct PhysicsObject
{
    /// Layer used to filter pairs: the collider's object, or the body's object for a body.
    int layer = 0;
    /// The body this object moves with; bodies point to themselves. Pairs of one body never touch.
    BodySlot* owner = nullptr;
    bool isBody = false;
    bool isTrigger = false;
    bool isController = false;
    /// A body moved by the simulation (not kinematic).
    bool dynamic = false;
    /// Anything but a static collider: bodies, colliders riding a body, controllers.
    bool moving = false;
    /// False for a body without solid colliders: it falls but touches nothing.
    bool collides = true;
};

/// A collider in the world: either one child of its body's compound shape, or an object of its own
/// (static colliders, triggers, mesh colliders riding a body, character controllers).
struct ColliderSlot : PhysicsObject
{
    Collider* collider = nullptr;
    /// The shape as built: its description, the world scale it was built for, its trigger flag.
    ColliderShape builtShape;
    Vec3 builtScale{1.0f};
    bool builtTrigger = false;
    bool placed = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    /// Which triangle edges are shared, so contacts sliding across them stay smooth.
    std::unique_ptr<btTriangleInfoMap> meshEdges;
    /// From the collider's transform (position and rotation) to the shape's frame.
    btTransform offset = btTransform::getIdentity();
    /// Standalone object, or null for a compound child.
    std::unique_ptr<btCollisionObject> object;
    /// The body whose compound holds this shape, and where (pose in the body's frame).
    BodySlot* body = nullptr;
    int childIndex = -1;
    btTransform childLocal = btTransform::getIdentity();
    uint32_t syncedVersion = 0;
};

struct BodySlot : PhysicsObject
{
    RigidBody* body = nullptr;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> emptyShape;
    /// One collider centred on the centre of mass: its shape is the body's shape, no compound
    /// (cheaper, and Bullet's swept tests for fast bodies work on it directly).
    bool direct = false;
    btTransform ChildPose(int index) const
    {
        return direct || !compound || index < 0 || index >= compound->getNumChildShapes()
                   ? btTransform::getIdentity()
                   : compound->getChildTransform(index);
    }
    /// Pose before the step, for the swept test of fast compound bodies.
    btTransform preStepPose = btTransform::getIdentity();
    /// Solid colliders in the compound, in compound order (creation order).
    std::vector<ColliderSlot*> children;
    /// Centre of mass in the body transform's frame.
    btVector3 centerOfMass{0, 0, 0};
    uint32_t syncedVersion = 0;
    bool builtKinematic = false;
    float builtMass = 1.0f;
    btVector3 preStepVelocity{0, 0, 0};
    // Interpolation: the last two physics poses of the transform, and the version of the drawn pose.
    Vec3 previousPosition{0.0f}, currentPosition{0.0f};
    Quat previousRotation{1, 0, 0, 0}, currentRotation{1, 0, 0, 0};
    uint32_t drawnVersion = 0;
    bool drawn = false;
    // MovePosition/MoveRotation target of a kinematic body for the next step.
    bool hasTarget = false;
    Vec3 targetPosition{0.0f};
    Quat targetRotation{1, 0, 0, 0};
};

inline PhysicsObject* InfoOf(const btCollisionObject* o)
{
    return o ? static_cast<PhysicsObject*>(o->getUserPointer()) : nullptr;
}

/// A collider shape whose bounding box reaches a little past the shape. A body resting exactly on
/// a mesh then keeps finding the triangles under it while it slides, instead of losing the ground
/// for a step whenever its old contact point drifts away.
constexpr btScalar aabbPadding = 0.01f;
template <typename Shape> class PaddedShape : public Shape
{
public:
    using Shape::Shape;
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override
    {
        Shape::getAabb(t, aabbMin, aabbMax);
        const btVector3 pad(aabbPadding, aabbPadding, aabbPadding);
        aabbMin -= pad;
        aabbMax += pad;
    }
};
/// Boxes, spheres and capsules are padded; meshes are not.
inline bool IsPadded(const btCollisionShape& shape)
{
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

/// Leaves out trigger pairs from Bullet's narrow phase: the world tests those itself after each step.
class PhysicsDispatcher : public btCollisionDispatcher
{
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

/// Which pairs of objects the broad phase keeps: layer matrix, trigger and body rules.
class PhysicsPairFilter : public btOverlapFilterCallback
{
public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

/// What a query or a controller sweep accepts.
struct QueryFilter
{
    uint32_t layerMask = Layers::All;
    bool hitTriggers = false;
    /// Controller sweeps: the moving controller, whose own hierarchy is skipped.
    const CharacterController* self = nullptr;
};

struct PhysicsWorldImpl
{
    explicit PhysicsWorldImpl(PhysicsWorld& ownerWorld);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    /// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (about 4 MB per
    /// level); a phone level has a few dozen touching pairs, and pairs past the pool come from the
    /// heap, so small pools lose nothing.
    static btDefaultCollisionConstructionInfo PoolSizes()
    {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    PhysicsDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PhysicsPairFilter pairFilter;

    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    bool structureDirty = false;
    uint32_t matrixVersion = 0;
    int standaloneTriggers = 0;

    // Structure: which body each collider rides, and the Bullet objects for that.
    void SyncStructure();
    void SyncTransforms();
    void Place(ColliderSlot& slot);
    void Unplace(ColliderSlot& slot);
    void BuildShape(ColliderSlot& slot);
    void RebuildBody(BodySlot& body);
    void ApplyBodySettings(BodySlot& body, float dt);
    void AddObject(btCollisionObject& object, bool isRigidBody);
    void RemoveObject(btCollisionObject& object, bool isRigidBody);
    /// Pose of a collider's shape in the world, from its transform.
    btTransform ColliderPose(const ColliderSlot& slot) const;
    btTransform BodyPose(const BodySlot& body) const;
    static RigidBody* FindBody(const Collider& collider);
    void UpdateStandalone(ColliderSlot& slot);
    void WriteBack();
    /// Fast compound bodies: moved back to where a swept sphere met something during the step.
    void ClampFastCompounds(float dt);

    // Contacts (PhysicsContacts.cpp).
    void GatherAndDispatch();

    // Queries (PhysicsQueries.cpp).
    /// The collider behind a hit on a Bullet object (a compound gives the child at `childIndex`).
    static Collider* Resolve(const btCollisionObject* object, int childIndex);
    bool Accepts(const QueryFilter& filter, const btCollisionObject* object, Collider* collider) const;
    /// Length to use for an unlimited query from `origin`: past the far side of every collider.
    float QueryLength(const Vec3& origin, float maxDistance) const;
    /// The segment's first hit on one shape at `pose`, nearer than `fraction` (which it then holds).
    static bool RayShape(const btVector3& from, const btVector3& to, const btCollisionObject* object,
                         const btCollisionShape* shape, const btTransform& pose, btScalar& fraction, btVector3& normal);
    /// Nearest accepted hit along a ray (any hit, cheaper, when `hit` is null).
    bool RayClosest(const Vec3& origin, const Vec3& dir, float length, const QueryFilter& filter,
                    RaycastHit* hit) const;
    bool SweepClosest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                      const QueryFilter& filter, RaycastHit& hit, bool skipStartOverlap) const;
    /// Deepest overlap of the shape at `pose` with solid, non-moving-body colliders the filter accepts.
    bool Penetration(const btConvexShape& shape, const btTransform& pose, const QueryFilter& filter, Vec3& push) const;
    bool ResolveQueryTriggers(QueryTriggers t) const;
    ColliderSlot* SlotOf(const Collider& c) const { return c.slot; }
    BodySlot* SlotOf(const RigidBody& b) const { return b.slot; }

    // Contact state kept between steps.
    struct RawContact
    {
        uint64_t keyA, keyB;
        Collider* a;
        Collider* b;
        Vec3 point;
        Vec3 normal; // toward a, away from b
        float separation;
    };
    struct PairRecord
    {
        uint64_t keyA = 0, keyB = 0;
        ComponentRef<Collider> a, b;
        size_t first = 0, count = 0;
    };
    std::vector<RawContact> rawContacts;
    std::vector<PairRecord> collisionsNow, collisionsBefore, triggersNow, triggersBefore;
    Collision scratchCollision;
    std::vector<ComponentRef<Component>> receivers;
};
} // namespace ft
