// The world's structure and its step:
//   [Lifetime]   the Bullet world, adding and removing colliders and bodies
//   [Structure]  which body each collider rides, shapes, compounds, body settings
//   [Sync]       transforms moved by game code into Bullet; body poses back to transforms
//   [Step]       the fixed step and the drawn (interpolated) poses between steps
// Contacts live in PhysicsContacts.cpp, queries in PhysicsQueries.cpp.
#include "engine/core/Log.h"
#include "engine/level/LevelSettings.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

namespace ft
{
// Has the signature of Bullet's contact-added callback. Bullet calls it for contacts where one of
// the objects carries CF_CUSTOM_MATERIAL_CALLBACK, a flag that Place and RebuildBody set on what
// they create.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                      const btCollisionObjectWrapper* w1, int part1, int index1);

// --- [Lifetime] --------------------------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& ownerWorld) : owner(ownerWorld)
{
    // With a filter callback installed, Bullet asks it about a new pair instead of testing group
    // and mask bits, which is why AddObject can pass wide-open masks.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // This is a global of Bullet's, not a member of the world, so every physics world in the
    // process shares the one callback.
    gContactAddedCallback = &CombineMaterials;
    matrixVersion = Layers::MatrixVersion();
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    // Components normally leave first (the scene destroys them before its systems); anything left
    // is cut loose here so no component keeps a pointer into freed slots.
    for (auto& b : bodies)
    {
        // The Bullet world holds raw pointers to its objects, so they are taken out before the
        // slots that own them are freed.
        if (b->rb)
            world.removeRigidBody(b->rb.get());
        // With the slot null, a later Remove for this component returns at once instead of
        // reaching into freed memory.
        b->body->slot = nullptr;
    }
    for (auto& c : colliders)
    {
        if (c->object)
            world.removeCollisionObject(c->object.get());
        c->collider->slot = nullptr;
    }
    // Bodies go first because their compounds point at shapes owned by the collider slots.
    bodies.clear();
    colliders.clear();
}

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), state(std::make_unique<PhysicsWorldImpl>(*this))
{
    // A scene loaded from a level brings its layer names and collision matrix; scenes built in code
    // keep the table as set.
    if (const LevelInfo* info = scene.FindSystem<LevelInfo>())
    {
        Layers::UseLevelNames(info->settings.layerNames);
        Layers::UseLevelCollisions(info->settings.ignoredCollisions);
    }
    SetGravity(LevelInfo::Settings(scene).gravity);
}

// Defaulted here, where PhysicsWorldImpl is a complete type, as the unique_ptr needs that to
// destroy it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vec3& g)
{
    // Kept as well as passed to Bullet, because ApplyBodySettings reads it back for each body. The
    // loop below also reaches sleeping bodies, which Bullet's own setGravity passes over.
    gravityVector = g;
    state->world.setGravity(ToBt(g));
    for (auto& b : state->bodies)
        if (b->rb && b->body->useGravity)
            b->rb->setGravity(ToBt(g));
}

// Counts Bullet objects, not colliders: a body with three box children counts once, while a
// trigger riding it adds one more.
int PhysicsWorld::objectCount() const { return state->world.getNumCollisionObjects(); }

PhysicsWorld& Physics::World(Scene& scene) { return scene.System<PhysicsWorld>(); }

// Only registers the collider, and a second call does nothing. Its shape is built and placed at
// the next SyncStructure, when the body above it can be looked up. The slot is heap-allocated, so
// collider.slot stays valid when the list grows.
void PhysicsWorld::Add(Collider& collider)
{
    if (collider.slot)
        return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = &collider;
    slot->isController = dynamic_cast<CharacterController*>(&collider) != nullptr;
    collider.slot = slot.get();
    state->colliders.push_back(std::move(slot));
    state->structureDirty = true;
}

// Unplace must run before the erase: the erase frees the shape, and until then a body's compound
// or the Bullet world may still point at it.
void PhysicsWorld::Remove(Collider& collider)
{
    ColliderSlot* slot = collider.slot;
    if (!slot)
        return;
    state->Unplace(*slot);
    collider.slot = nullptr;
    auto& list = state->colliders;
    list.erase(std::find_if(list.begin(), list.end(), [slot](const auto& s) { return s.get() == slot; }));
}

// Builds the Bullet body at once with no children, so b.rb exists for as long as the slot does and
// other methods can use it unchecked. Colliders below it join at the next sync, prompted by
// structureDirty.
void PhysicsWorld::Add(RigidBody& body)
{
    if (body.slot)
        return;
    auto slot = std::make_unique<BodySlot>();
    slot->body = &body;
    slot->isBody = true;
    // A body is its own owner; a collider slot's owner is the body it rides, or null.
    slot->owner = slot.get();
    body.slot = slot.get();
    BodySlot& b = *slot;
    state->bodies.push_back(std::move(slot));
    state->RebuildBody(b);
    state->structureDirty = true;
}

// Saves the velocities, detaches every collider that rides the body, then frees the slot. Owner
// pointers must be cleared before the erase, since SyncStructure later compares them with live
// slots.
void PhysicsWorld::Remove(RigidBody& body)
{
    BodySlot* b = body.slot;
    if (!b)
        return;
    // Remember the motion, so a body switched off and on again keeps going.
    body.pendingVelocity = ToVec(b->rb->getLinearVelocity());
    body.pendingAngularVelocity = ToVec(b->rb->getAngularVelocity());
    for (auto& c : state->colliders)
        if (c->owner == b)
        {
            // Its colliders fall back to the next body up, or become static, at the next sync.
            if (c->body)
            {
                c->body = nullptr;
                c->childIndex = -1;
                c->placed = false;
            }
            c->owner = nullptr;
            // Triggers and meshes riding the body have a Bullet object of their own, flagged
            // kinematic. It is dropped rather than altered, and Place makes a new one with the
            // flags for its new situation.
            if (c->object)
            {
                state->RemoveObject(*c->object, false);
                if (c->isTrigger)
                    --state->standaloneTriggers;
                c->object.reset();
                c->placed = false;
            }
        }
    state->RemoveObject(*b->rb, true);
    body.slot = nullptr;
    auto& list = state->bodies;
    list.erase(std::find_if(list.begin(), list.end(), [b](const auto& s) { return s.get() == b; }));
    state->structureDirty = true;
}

// Group and mask let everything through so that pairFilter alone decides. Leaving them out would
// make Bullet choose its own groups, which differ for static and moving objects.
void PhysicsWorldImpl::AddObject(btCollisionObject& object, bool isRigidBody)
{
    const int group = btBroadphaseProxy::DefaultFilter;
    const int mask = btBroadphaseProxy::AllFilter;
    if (isRigidBody)
        world.addRigidBody(static_cast<btRigidBody*>(&object), group, mask);
    else
        world.addCollisionObject(&object, group, mask);
}

void PhysicsWorldImpl::RemoveObject(btCollisionObject& object, bool isRigidBody)
{
    if (isRigidBody)
        world.removeRigidBody(static_cast<btRigidBody*>(&object));
    else
        world.removeCollisionObject(&object);
}

// --- [Structure] -------------------------------------------------------------------------------

RigidBody* PhysicsWorldImpl::FindBody(const Collider& collider)
{
    // Walks from the collider's own object upward, so the nearest body wins. A body without a slot
    // is not in the world and is passed over: if the parent's body is removed and the grandparent
    // has one, the collider rides the grandparent's.
    for (Transform* t = &collider.transform(); t; t = t->parent())
        if (RigidBody* rb = t->gameObject().GetComponent<RigidBody>(); rb && rb->slot)
            return rb;
    return nullptr;
}

// World pose of the collider's shape. The offset already includes the scale, so only position and
// rotation are applied here. A controller ignores the offset and sends its centre through the full
// transform, keeping the capsule itself unrotated.
btTransform PhysicsWorldImpl::ColliderPose(const ColliderSlot& slot) const
{
    const Transform& tf = slot.collider->transform();
    if (slot.isController)
    {
        // Upright whatever the object's rotation.
        const auto& cc = static_cast<const CharacterController&>(*slot.collider);
        return btTransform(btQuaternion::getIdentity(), ToBt(tf.TransformPoint(cc.center)));
    }
    return ToBt(tf.position(), tf.rotation()) * slot.offset;
}

// Bullet puts a body's origin at its centre of mass, while the transform sits at the object's
// pivot. With the pivot at (5,0,0), no rotation and a centre of mass of (0,1,0), Bullet's pose is
// at (5,1,0). WriteBack undoes the shift.
btTransform PhysicsWorldImpl::BodyPose(const BodySlot& b) const
{
    const Transform& tf = b.body->transform();
    return ToBt(tf.position(), tf.rotation()) * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
}

namespace
{
float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// Volume serves as the weight of a child when RebuildBody finds the centre of mass. Negative
// scales and sizes count by magnitude. Meshes give 0, which does not matter there because they are
// not made children.
float ShapeVolume(const ColliderShape& s, const Vec3& scale)
{
    Vec3 a = glm::abs(scale);
    switch (s.kind)
    {
    case ColliderShape::Kind::Box:
        return std::fabs(s.size.x * a.x * s.size.y * a.y * s.size.z * a.z);
    case ColliderShape::Kind::Sphere:
    {
        // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 with
        // scale (1,3,2) gives 1.5.
        float r = std::fabs(s.radius) * MaxOf(a);
        return 4.18879f * r * r * r;
    }
    case ColliderShape::Kind::Capsule:
    {
        // The two other axes are (k+1)%3 and (k+2)%3, so for k = 1 they are 2 and 0. The larger of
        // their scales widens the radius, while the height follows the scale of axis k.
        int k = std::clamp(s.axis, 0, 2);
        float r = std::fabs(s.radius) * std::max(a[(k + 1) % 3], a[(k + 2) % 3]);
        // The height includes both round ends. Height 2 and radius 0.5 leave a cylinder of 1, for
        // a volume of about 0.785 + 0.524 = 1.309.
        float cylinder = std::max(0.0f, std::fabs(s.height) * a[k] - 2.0f * r);
        return 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
    }
    case ColliderShape::Kind::Mesh:
        return 0.0f;
    }
    return 0.0f;
}
} // namespace

// Replaces the slot's shape and records the shape, scale and trigger flag it was built from, which
// the sync methods compare to notice changes. Assigning slot.shape frees the old shape, so a
// caller whose old shape is still in use must move it out first.
void PhysicsWorldImpl::BuildShape(ColliderSlot& slot)
{
    Collider& c = *slot.collider;
    const ColliderShape s = c.Shape();
    const Vec3 scale = c.transform().lossyScale();
    const Vec3 a = glm::abs(scale);
    slot.builtShape = s;
    slot.builtScale = scale;
    slot.builtTrigger = c.isTrigger;
    // Scaled but not rotated, since ColliderPose multiplies it by the object's rotation. Centre
    // (0,1,0) at scale 2 gives (0,2,0).
    slot.offset = btTransform(btQuaternion::getIdentity(), ToBt(s.center * scale));
    slot.meshInterface.reset();
    constexpr float smallest = 1e-3f;
    switch (s.kind)
    {
    case ColliderShape::Kind::Box:
    {
        // A box flattened to zero on an axis still gets a half extent of 0.001 there, so Bullet
        // does not receive a degenerate shape.
        btVector3 half = ToBt(glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(smallest)));
        auto box = std::make_unique<PaddedShape<btBoxShape>>(half);
        // Bullet rounds a box's edges by its margin. Static boxes keep them nearly sharp (exact
        // steps and walls); moving boxes keep Bullet's usual margin, which their contacts need.
        // Thin boxes get a thinner one.
        const btScalar margin = FindBody(c) ? btScalar(0.04) : btScalar(0.005);
        // The margin is capped at a quarter of the thinnest half extent: a moving box with a half
        // extent of 0.02 gets 0.005 instead of 0.04.
        box->setMargin(std::min(margin, half[half.minAxis()] * btScalar(0.25)));
        slot.shape = std::move(box);
        break;
    }
    case ColliderShape::Kind::Sphere:
        slot.shape = std::make_unique<PaddedShape<btSphereShape>>(std::max(std::fabs(s.radius) * MaxOf(a), smallest));
        break;
    case ColliderShape::Kind::Capsule:
    {
        int k = std::clamp(s.axis, 0, 2);
        float r = std::max(std::fabs(s.radius) * std::max(a[(k + 1) % 3], a[(k + 2) % 3]), smallest);
        // Bullet's capsule takes the length between the centres of its end caps, not the full
        // height. When the height is less than two radii, as with height 1 and radius 0.75, this
        // is 0 and the capsule becomes a sphere.
        float cylinder = std::max(0.0f, std::fabs(s.height) * a[k] - 2.0f * r);
        // Bullet has a separate class for each capsule axis, and the plain one stands along Y.
        if (k == 0)
            slot.shape = std::make_unique<PaddedShape<btCapsuleShapeX>>(r, cylinder);
        else if (k == 2)
            slot.shape = std::make_unique<PaddedShape<btCapsuleShapeZ>>(r, cylinder);
        else
            slot.shape = std::make_unique<PaddedShape<btCapsuleShape>>(r, cylinder);
        break;
    }
    case ColliderShape::Kind::Mesh:
    {
        // The scale goes into the vertices below and the collider's centre is not applied, so the
        // mesh sits exactly on the object's pose.
        slot.offset = btTransform::getIdentity();
        const auto& mc = static_cast<const MeshCollider&>(c);
        const std::vector<Vec3>& vertices = mc.vertices();
        const std::vector<uint32_t>& indices = mc.indices();
        // With less than one triangle the collider still gets a shape, so Place works as usual,
        // but an empty one that touches nothing.
        if (indices.size() < 3)
        {
            slot.shape = std::make_unique<btEmptyShape>();
            break;
        }
        // Bullet's vertex array refers to these buffers without copying them, so they are kept in
        // the slot and not in locals.
        slot.meshVertices.clear();
        for (const Vec3& v : vertices)
        {
            Vec3 p = v * scale;
            slot.meshVertices.insert(slot.meshVertices.end(), {p.x, p.y, p.z});
        }
        slot.meshIndices.assign(indices.begin(), indices.end());
        // The triangle count rounds down, so one or two indices left over at the end are ignored.
        slot.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(slot.meshIndices.size() / 3), slot.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(vertices.size()), slot.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
        // The two flags ask for compressed bounds and for the bounding tree to be built straight
        // away.
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(slot.meshInterface.get(), true, true);
        slot.meshEdges = std::make_unique<btTriangleInfoMap>();
        // Works out how neighbouring triangles meet at shared edges. Bullet's edge utility uses
        // this to correct contact normals on inner edges, where a body sliding over a flat mesh
        // could otherwise catch.
        btGenerateInternalEdgeInfo(mesh.get(), slot.meshEdges.get());
        slot.shape = std::move(mesh);
        break;
    }
    }
}

// Puts a collider into the world in one of two ways: as a child of the body it rides, or as a
// collision object of its own. Expects an unplaced slot, which is why SyncStructure calls Unplace
// first.
void PhysicsWorldImpl::Place(ColliderSlot& slot)
{
    Collider& c = *slot.collider;
    BuildShape(slot);
    slot.layer = c.gameObject().layer();
    // A controller is not treated as a trigger whatever its flag says. builtTrigger keeps the raw
    // flag, so comparing it with the component later does not report a change that is not there.
    slot.isTrigger = slot.builtTrigger && !slot.isController;
    RigidBody* rb = slot.isController ? nullptr : FindBody(c);
    BodySlot* ridden = rb ? rb->slot : nullptr;
    slot.owner = ridden;
    slot.moving = ridden != nullptr || slot.isController;
    slot.dynamic = false;
    slot.placed = true;
    slot.syncedVersion = c.transform().version();
    // Triggers stay out of the compound because Bullet's no-response flag applies to a whole
    // object and would stop the body colliding. Meshes stay out because Bullet's triangle mesh
    // shape cannot be used for a dynamic body.
    if (ridden && !slot.isTrigger && slot.builtShape.kind != ColliderShape::Kind::Mesh)
    {
        auto& kids = ridden->children;
        // Children are kept in serial order, so the compound's layout does not depend on the order
        // in which colliders were placed. childIndex is set by the rebuild that follows.
        kids.insert(std::upper_bound(kids.begin(), kids.end(), &slot,
                                     [](const ColliderSlot* x, const ColliderSlot* y) {
                                         return x->collider->serial() < y->collider->serial();
                                     }),
                    &slot);
        slot.body = ridden;
        RebuildBody(*ridden);
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (slot.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // An object that rides a body or is a controller is moved from outside the solver, so it is
    // kinematic; anything else is static.
    flags |= slot.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object->setCollisionFlags(flags);
    // Bullet skips pairs in which both objects are inactive, so a moving object that fell asleep
    // would no longer meet sleeping bodies.
    if (slot.moving)
        object->setActivationState(DISABLE_DEACTIVATION);
    // Converted to the base type before it becomes a void pointer, so body and collider slots can
    // be read back in the same way.
    object->setUserPointer(static_cast<PhysicsObject*>(&slot));
    object->setWorldTransform(ColliderPose(slot));
    slot.object = std::move(object);
    AddObject(*slot.object, false);
    // Counts placed triggers that have their own object. Unplace and Remove(RigidBody&) take it
    // down again, and it stays right only if each removal does so.
    if (slot.isTrigger)
        ++standaloneTriggers;
}

// Undoes Place in either form and does nothing harmful on a slot that is not placed. The shape
// stays in the slot until the next BuildShape or until the slot is freed.
void PhysicsWorldImpl::Unplace(ColliderSlot& slot)
{
    if (BodySlot* b = slot.body)
    {
        // The child leaves the list before the rebuild, so the new compound is made without it.
        std::erase(b->children, &slot);
        slot.body = nullptr;
        slot.childIndex = -1;
        RebuildBody(*b);
    }
    if (slot.object)
    {
        RemoveObject(*slot.object, false);
        if (slot.isTrigger)
            --standaloneTriggers;
        slot.object.reset();
    }
    slot.owner = nullptr;
    slot.placed = false;
}

// Makes the Bullet body match its children, mass and kinematic flag. It takes the body out of the
// world, finds the centre of mass, picks a shape, sets mass and flags, and adds it back. The
// btRigidBody itself is reused, so a rebuild keeps its velocity.
void PhysicsWorldImpl::RebuildBody(BodySlot& b)
{
    RigidBody& body = *b.body;
    Transform& tf = body.transform();
    btRigidBody* rb = b.rb.get();
    if (rb && rb->isInWorld())
        RemoveObject(*rb, true);

    const btTransform frame = ToBt(tf.position(), tf.rotation());
    const btTransform toBody = frame.inverse();
    btVector3 weighted(0, 0, 0);
    float volume = 0.0f;
    for (size_t i = 0; i < b.children.size(); ++i)
    {
        ColliderSlot& child = *b.children[i];
        child.childIndex = static_cast<int>(i);
        // Relative to the object's pivot, not to the centre of mass, which is not known until the
        // loop ends. SyncTransforms compares against this same frame.
        child.childLocal = toBody * ColliderPose(child);
        float v = ShapeVolume(child.builtShape, child.builtScale);
        weighted += child.childLocal.getOrigin() * v;
        volume += v;
    }
    // Volume-weighted mean of the children's origins. Volumes 1 at x = 0 and 3 at x = 4 give (0 +
    // 12) / 4 = 3. With no volume at all the pivot is used.
    b.centerOfMass = volume > 0.0f ? weighted / volume : btVector3(0, 0, 0);

    btCollisionShape* shape = nullptr;
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    b.direct = false;
    if (b.children.empty())
    {
        // Bullet needs a shape even for a body without colliders. This small sphere stands in for
        // one, and collides is set to false further down to mark the case.
        if (!b.emptyShape)
            b.emptyShape = std::make_unique<btSphereShape>(btScalar(0.05));
        shape = b.emptyShape.get();
    }
    else if (b.children.size() == 1 &&
             b.children[0]->childLocal.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-5f)
    {
        // A single child's mean is its own origin, so an unrotated shape can be used without a
        // compound. That also lets Bullet sweep it, as its continuous detection handles only
        // convex shapes; ClampFastCompounds deals with the rest.
        b.direct = true;
        shape = b.children[0]->shape.get();
    }
    else
    {
        for (ColliderSlot* child : b.children)
        {
            btTransform local = child->childLocal;
            // Bullet turns a body about its shape's origin, so children are shifted to put the
            // centre of mass there. A child at x = 4 with the centre of mass at 3 ends up at 1.
            local.setOrigin(local.getOrigin() - b.centerOfMass);
            compound->addChildShape(local, child->shape.get());
        }
        shape = compound.get();
    }

    const bool kinematic = body.isKinematic;
    // Bullet reads a mass of 0 as immovable, so a dynamic body with zero or negative mass gets a
    // tiny one and still moves.
    const float mass = std::max(body.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic)
    {
        if (b.children.empty())
            inertia = btVector3(mass, mass, mass) * btScalar(0.1);
        else
            shape->calculateLocalInertia(mass, inertia);
    }
    if (!rb)
    {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape, inertia);
        b.rb = std::make_unique<btRigidBody>(info);
        rb = b.rb.get();
        rb->setUserPointer(static_cast<PhysicsObject*>(&b));
        // Applies only when the Bullet body is first created: it starts with the velocities saved
        // by an earlier Remove or set before it was added. Equal previous and current poses keep
        // the first drawn frame from blending.
        rb->setLinearVelocity(ToBt(body.pendingVelocity));
        rb->setAngularVelocity(ToBt(body.pendingAngularVelocity));
        b.previousPosition = b.currentPosition = tf.position();
        b.previousRotation = b.currentRotation = tf.rotation();
    }
    else
    {
        rb->setCollisionShape(shape);
        rb->setMassProps(kinematic ? 0.0f : mass, inertia);
        rb->updateInertiaTensor();
    }
    // The old compound is freed here, after the body has been switched to its new shape.
    b.compound = std::move(compound);
    int flags = rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags = kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    // A kinematic body must stay awake to push others. The force variant is needed for the way
    // back, as Bullet's setActivationState refuses to leave DISABLE_DEACTIVATION.
    if (kinematic)
        rb->forceActivationState(DISABLE_DEACTIVATION);
    else if (rb->getActivationState() == DISABLE_DEACTIVATION)
        rb->forceActivationState(ACTIVE_TAG);
    rb->setSleepingThresholds(0.1f, 0.1f);
    const btTransform pose = frame * btTransform(btQuaternion::getIdentity(), b.centerOfMass);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    b.builtKinematic = kinematic;
    // Stores the raw mass, not the raised one. ApplyBodySettings compares it with body.mass, and
    // for a mass of 0 the raised value would differ every time and rebuild without end.
    b.builtMass = body.mass;
    b.layer = body.gameObject().layer();
    b.dynamic = !kinematic;
    b.moving = true;
    b.collides = !b.children.empty();
    // Adding must come before the settings, because Bullet gives a body the world's gravity when
    // it is added and ApplyBodySettings then sets the body's own.
    AddObject(*rb, true);
    ApplyBodySettings(b, owner.scene().time().fixedDeltaTime);
    b.syncedVersion = tf.version();
    if (!kinematic)
        rb->activate(true);
}

// Copies the component's settings to Bullet before each step, so game code can change the fields
// without telling the world. A change of mass or kinematic flag needs a full rebuild, which ends
// by calling this again with matching values.
void PhysicsWorldImpl::ApplyBodySettings(BodySlot& b, float dt)
{
    RigidBody& body = *b.body;
    if (body.isKinematic != b.builtKinematic || body.mass != b.builtMass)
    {
        RebuildBody(b); // comes back here with the new values built
        return;
    }
    btRigidBody& rb = *b.rb;
    using C = RigidBody::Constraints;
    // Bullet multiplies motion on each axis by its factor, so 0 freezes the axis and 1 leaves it
    // free.
    auto free = [&body](C c) { return body.HasConstraint(c) ? btScalar(0) : btScalar(1); };
    rb.setLinearFactor(btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    // Drag as a per-step factor 1 / (1 + drag * dt), in Bullet's damping terms (1 - d)^dt.
    auto damping = [dt](float d) {
        if (d <= 0.0f || dt <= 0.0f)
            return 0.0f;
        // Drag 1 at dt 0.02 gives a step factor of 1 / 1.02 = 0.9804. Raised to the 50th power
        // that is about 0.372, so d is about 0.628, and Bullet's (1 - d)^0.02 brings back 0.9804.
        return std::clamp(1.0f - std::pow(1.0f / (1.0f + d * dt), 1.0f / dt), 0.0f, 1.0f);
    };
    rb.setDamping(damping(body.drag), damping(body.angularDrag));
    const Vec3& g = owner.gravity();
    if (body.useGravity)
    {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(g));
    }
    else
    {
        // The flag keeps the world from handing its gravity back when the body is re-added or the
        // world's gravity changes. The zero below clears what the body already has.
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (body.collisionDetection == RigidBody::CollisionDetection::Continuous && !b.children.empty())
    {
        // The bounds are taken in the body's own axes, so its rotation does not affect them. A
        // smallest extent of 0.2 starts sweeping at 0.1 of travel per step with a sphere of radius
        // 0.08.
        btVector3 mn, mx;
        rb.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btScalar smallest = (mx - mn)[(mx - mn).minAxis()];
        rb.setCcdMotionThreshold(smallest * 0.5f);
        rb.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    else
    {
        // Zero switches Bullet's sweep off, and ClampFastCompounds skips bodies whose radius is
        // zero.
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
}

// Re-forms pairs after a change to the collision matrix, then places colliders whose body, kind or
// trigger state no longer matches how they were built. The second part runs only when
// structureDirty is set.
void PhysicsWorldImpl::SyncStructure()
{
    if (Layers::MatrixVersion() != matrixVersion)
    {
        // Pairs are filtered when they form; re-adding every object makes them form again.
        matrixVersion = Layers::MatrixVersion();
        for (auto& b : bodies)
        {
            RemoveObject(*b->rb, true);
            AddObject(*b->rb, true);
        }
        for (auto& c : colliders)
            if (c->object)
            {
                RemoveObject(*c->object, false);
                AddObject(*c->object, false);
            }
    }
    if (!structureDirty)
        return;
    structureDirty = false;
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        ColliderSlot& slot = *colliders[i];
        Collider& c = *slot.collider;
        RigidBody* rb = slot.isController ? nullptr : FindBody(c);
        BodySlot* ridden = rb ? rb->slot : nullptr;
        bool trigger = c.isTrigger && !slot.isController;
        bool wantChild = ridden && !trigger && c.Shape().kind != ColliderShape::Kind::Mesh;
        // A collider is placed again if it is new, rides another body, must change between child
        // and own object, or had its trigger flag changed. Others are left alone, which avoids
        // needless rebuilds.
        if (!slot.placed || slot.owner != ridden || (slot.body != nullptr) != wantChild || slot.builtTrigger != c.isTrigger)
        {
            Unplace(slot);
            Place(slot);
        }
    }
}

// --- [Sync] ------------------------------------------------------------------------------------

void PhysicsWorldImpl::UpdateStandalone(ColliderSlot& slot)
{
    slot.object->setWorldTransform(ColliderPose(slot));
    // Refreshes the broadphase bounds now, so a query made before the next step finds the object
    // in its new place.
    world.updateSingleAabb(slot.object.get());
    slot.syncedVersion = slot.collider->transform().version();
}

namespace
{
// Equal up to about 1e-5 in position and in each row of the rotation. Working out a local pose
// from two moving world poses leaves rounding noise, which an exact test would take for a change.
bool SameTransform(const btTransform& a, const btTransform& b)
{
    const btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps)
        return false;
    for (int r = 0; r < 3; ++r)
        if ((a.getBasis()[r] - b.getBasis()[r]).length2() > eps * eps)
            return false;
    return true;
}
} // namespace

// Brings Bullet up to date with what game code changed, using transform version numbers to skip
// what stayed put. Structure comes first, so the loops work with colliders already placed under
// their bodies; changes found on the way are settled by a second SyncStructure at the end.
void PhysicsWorldImpl::SyncTransforms()
{
    SyncStructure();
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        BodySlot& b = *bodies[i];
        Transform& tf = b.body->transform();
        // Pairs are filtered when they form, so the body is re-added to have them formed under the
        // new layer.
        if (b.body->gameObject().layer() != b.layer)
        {
            b.layer = b.body->gameObject().layer();
            RemoveObject(*b.rb, true);
            AddObject(*b.rb, true);
        }
        if (tf.version() != b.syncedVersion)
        {
            // Moved by game code: a teleport, velocity kept.
            btTransform pose = BodyPose(b);
            b.rb->setWorldTransform(pose);
            // Setting the interpolation pose too keeps Bullet from reading the jump as motion.
            b.rb->setInterpolationWorldTransform(pose);
            if (b.dynamic)
                b.rb->activate(true);
            world.updateSingleAabb(b.rb.get());
            // Both poses move together, so interpolation does not draw the body sliding across the
            // teleport.
            b.previousPosition = b.currentPosition = tf.position();
            b.previousRotation = b.currentRotation = tf.rotation();
            b.syncedVersion = tf.version();
        }
    }
    for (size_t i = 0; i < colliders.size(); ++i)
    {
        ColliderSlot& s = *colliders[i];
        if (!s.placed)
            continue;
        Collider& c = *s.collider;
        Transform& tf = c.transform();
        // A trigger change can turn a child into an object of its own or back, so it is left to
        // SyncStructure.
        if (c.isTrigger != s.builtTrigger)
        {
            structureDirty = true;
            continue;
        }
        const bool moved = tf.version() != s.syncedVersion;
        const bool reshaped = c.Shape() != s.builtShape || tf.lossyScale() != s.builtScale;
        // For a compound child the collider's own layer is not compared, since it has no Bullet
        // object of its own to filter.
        if (!moved && !reshaped && (s.body || c.gameObject().layer() == s.layer))
            continue;
        if (moved && !s.isController)
        {
            RigidBody* rb = FindBody(c);
            if ((rb ? rb->slot : nullptr) != s.owner)
            {
                structureDirty = true; // re-parented under (or away from) a body
                continue;
            }
        }
        if (s.body)
        {
            if (reshaped)
            {
                // Keeps the old shape alive to the end of the block. The body still uses it,
                // directly or through its compound, until RebuildBody has switched over.
                std::unique_ptr<btCollisionShape> old = std::move(s.shape);
                BuildShape(s);
                RebuildBody(*s.body);
            }
            else
            {
                // A child carried along by its body has a new version but the same local pose, so
                // nothing is rebuilt. Only a child moved relative to the body costs a rebuild.
                btTransform local = ToBt(s.body->body->transform().position(), s.body->body->transform().rotation())
                                        .inverse() *
                                    ColliderPose(s);
                if (!SameTransform(local, s.childLocal))
                    RebuildBody(*s.body);
            }
            s.syncedVersion = tf.version();
            continue;
        }
        if (reshaped || c.gameObject().layer() != s.layer)
        {
            // Out of the world while the shape changes, so no pair keeps a pointer to the old one.
            RemoveObject(*s.object, false);
            s.layer = c.gameObject().layer();
            std::unique_ptr<btCollisionShape> oldShape;
            std::unique_ptr<btTriangleIndexVertexArray> oldMesh;
            std::unique_ptr<btTriangleInfoMap> oldEdges = std::move(s.meshEdges);
            if (reshaped)
            {
                oldShape = std::move(s.shape);
                oldMesh = std::move(s.meshInterface);
                BuildShape(s);
                s.object->setCollisionShape(s.shape.get());
            }
            s.object->setWorldTransform(ColliderPose(s));
            AddObject(*s.object, false);
            s.syncedVersion = tf.version();
        }
        else
            UpdateStandalone(s);
    }
    // Handles the flags raised in the loop above, so the changes take effect in this sync and not
    // the next.
    if (structureDirty)
        SyncStructure();
}

void PhysicsWorld::SyncTransforms() { state->SyncTransforms(); }

// Copies the result of a step to the transforms, and shifts current poses to previous ones for
// interpolation. Expects to run once per step: a second run would make both poses equal.
void PhysicsWorldImpl::WriteBack()
{
    // Parents before children, so a nested body's pose is not moved again by its parent's.
    struct Write
    {
        int depth;
        BodySlot* body;
    };
    // Static so its storage is reused from step to step.
    static thread_local std::vector<Write> order;
    order.clear();
    for (auto& b : bodies)
    {
        int depth = 0;
        // Counts every ancestor, with or without a body, which is enough to place a parent before
        // its descendants.
        for (Transform* t = b->body->transform().parent(); t; t = t->parent())
            ++depth;
        order.push_back({depth, b.get()});
    }
    std::stable_sort(order.begin(), order.end(), [](const Write& x, const Write& y) { return x.depth < y.depth; });
    for (const Write& w : order)
    {
        BodySlot& b = *w.body;
        Transform& tf = b.body->transform();
        b.previousPosition = b.currentPosition;
        b.previousRotation = b.currentRotation;
        if (b.dynamic)
        {
            const btTransform& t = b.rb->getWorldTransform();
            // The reverse of BodyPose. A Bullet origin at (5,1,0) with an unrotated centre of mass
            // of (0,1,0) gives a pivot at (5,0,0).
            Vec3 p = ToVec(t.getOrigin() - t.getBasis() * b.centerOfMass);
            Quat q = ToQuat(t.getRotation());
            // Writing only on a difference keeps resting bodies from getting new versions. The
            // version test catches a body whose parent was written earlier in this loop: its
            // physics pose did not change, but its transform was carried along.
            if (p != b.currentPosition || q != b.currentRotation || tf.version() != b.syncedVersion)
                tf.SetPositionAndRotation(p, q);
            b.currentPosition = p;
            b.currentRotation = q;
        }
        else if (b.hasTarget)
        {
            // A target lasts for one step; without a new one the body then stays where it is.
            b.hasTarget = false;
            tf.SetPositionAndRotation(b.targetPosition, b.targetRotation);
            b.currentPosition = b.targetPosition;
            b.currentRotation = b.targetRotation;
        }
    }
    // Marks these writes as physics' own, so the next SyncTransforms does not take them for
    // teleports.
    for (auto& b : bodies)
        b->syncedVersion = b->body->transform().version();
    // Triggers and meshes riding a body follow its new pose.
    for (auto& s : colliders)
        if (s->object && s->owner && s->collider->transform().version() != s->syncedVersion)
            UpdateStandalone(*s);
    // Compound children moved with their body: nothing to rebuild, only the versions to note.
    for (auto& s : colliders)
        if (s->body)
            s->syncedVersion = s->collider->transform().version();
}

namespace
{
// The first thing a fast body would have met on its way, for bodies Bullet cannot sweep itself.
struct FirstObstacle : btCollisionWorld::ClosestConvexResultCallback
{
    const btCollisionObject* me;
    btOverlappingPairCache& pairs;
    FirstObstacle(const btCollisionObject* body, btOverlappingPairCache& cache, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), me(body), pairs(cache)
    {
    }
    // Leaves out the body itself, objects without a slot, triggers, and pairs the collision filter
    // rejects, so the sweep stops only at things the body could collide with.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* info = InfoOf(other);
        return other != me && info && !info->isTrigger &&
               pairs.needsBroadphaseCollision(proxy, const_cast<btBroadphaseProxy*>(me->getBroadphaseHandle()));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        // A normal pointing along the motion belongs to a surface the body is leaving. Returning 1
        // without recording the hit lets the sweep go on to a real obstacle.
        if (r.m_hitNormalLocal.dot(m_convexToWorld - m_convexFromWorld) >= 0)
            return 1; // moving away
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
} // namespace

// Stops fast compound bodies from passing through things. After the step it sweeps a sphere along
// the path of each body's centre of mass and pulls the body back to the first hit. Velocity and
// the new rotation are kept.
void PhysicsWorldImpl::ClampFastCompounds(float)
{
    for (auto& b : bodies)
    {
        btRigidBody& rb = *b->rb;
        if (b->direct || !b->dynamic || b->children.empty() || rb.getCcdSweptSphereRadius() <= 0)
            continue;
        const btTransform& before = b->preStepPose;
        btTransform after = rb.getWorldTransform();
        // Both sides are squared. Slower bodies are left to the normal contact handling.
        if ((after.getOrigin() - before.getOrigin()).length2() <= rb.getCcdSquareMotionThreshold())
            continue;
        btSphereShape sphere(rb.getCcdSweptSphereRadius());
        FirstObstacle cb(&rb, *broadphase.getOverlappingPairCache(), before.getOrigin(), after.getOrigin());
        world.convexSweepTest(&sphere, btTransform(before.getBasis(), before.getOrigin()),
                              btTransform(before.getBasis(), after.getOrigin()), cb);
        if (!cb.hasHit())
            continue;
        // A move from x = 0 to x = 10 with a hit at fraction 0.3 leaves the body at x = 3.
        after.setOrigin(before.getOrigin().lerp(after.getOrigin(), cb.m_closestHitFraction));
        rb.setWorldTransform(after);
        rb.setInterpolationWorldTransform(after);
    }
}

// --- [Step] ------------------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt)
{
    PhysicsWorldImpl& w = *state;
    // The two lists of earlier pairs count as work too: after the last collider has gone, a step
    // still runs so that GatherAndDispatch can deal with them.
    if (w.colliders.empty() && w.bodies.empty() && w.collisionsBefore.empty() && w.triggersBefore.empty())
        return;
    // Runs before the settings so they are applied to bodies in their current structure, and
    // before the target poses below, which a teleport would otherwise overwrite.
    w.SyncTransforms();
    for (size_t i = 0; i < w.bodies.size(); ++i)
        w.ApplyBodySettings(*w.bodies[i], dt);
    for (auto& b : w.bodies)
    {
        btRigidBody& rb = *b->rb;
        if (b->dynamic)
        {
            // Frozen axes hold still even when game code sets a velocity along them.
            rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
            // Taken before the solver changes it, as the velocity the body had going into this
            // step's contacts.
            b->preStepVelocity = rb.getLinearVelocity();
        }
        else if (b->hasTarget)
        {
            btTransform target = ToBt(b->targetPosition, b->targetRotation) *
                                 btTransform(btQuaternion::getIdentity(), b->centerOfMass);
            // Only the pose, not the interpolation pose: Bullet derives the push velocity from the two.
            rb.setWorldTransform(target);
            // The speed needed to reach the target within the step: 0.1 m in 0.02 s is 5 m/s. dt
            // must not be zero here.
            b->preStepVelocity = (ToBt(b->targetPosition) - ToBt(b->currentPosition)) / dt;
        }
        else
            b->preStepVelocity = btVector3(0, 0, 0);
    }
    for (auto& b : w.bodies)
        b->preStepPose = b->rb->getWorldTransform();
    // Zero substeps makes Bullet advance by exactly dt once, without its own time accumulator, as
    // the fixed rate is kept by the caller.
    w.world.stepSimulation(dt, 0, dt);
    // Clamping comes before WriteBack so transforms receive the corrected poses, and dispatch
    // comes last so that message handlers see transforms already updated.
    w.ClampFastCompounds(dt);
    w.WriteBack();
    w.GatherAndDispatch();
}

// Places bodies for drawing between fixed steps. These poses are for show: BeginFrame puts the
// physics poses back, and until then drawn and drawnVersion remember what was written.
void PhysicsWorld::AfterLateUpdate(float)
{
    const Time& t = scene().time();
    const double fixedDt = std::max(1e-4, static_cast<double>(t.fixedDeltaTime));
    // Time since the last fixed step, held within one step. With time 1.03, fixedTime 1.02 and a
    // step of 0.02, ahead is 0.01 and alpha is 0.5.
    const float ahead = static_cast<float>(std::clamp(t.time - t.fixedTime, 0.0, fixedDt));
    const float alpha = static_cast<float>(ahead / fixedDt);
    for (auto& b : state->bodies)
    {
        RigidBody& body = *b->body;
        Transform& tf = body.transform();
        // A version that differs from the synced one means the transform was moved since the last
        // sync, and drawing over it would lose that move.
        if (body.interpolation == RigidBody::Interpolation::None || tf.version() != b->syncedVersion)
            continue;
        Vec3 p;
        Quat q;
        if (body.interpolation == RigidBody::Interpolation::Interpolate)
        {
            // Blends the last two physics poses, so what is drawn trails the simulation by up to
            // one step but does not overshoot.
            p = glm::mix(b->previousPosition, b->currentPosition, alpha);
            q = glm::slerp(b->previousRotation, b->currentRotation, alpha);
        }
        else
        {
            // Extrapolation guesses ahead from the current velocity instead, without the delay,
            // but it can run past an obstacle until the next step.
            p = b->currentPosition + ToVec(b->rb->getLinearVelocity()) * ahead;
            Vec3 w = ToVec(b->rb->getAngularVelocity());
            float angle = glm::length(w) * ahead;
            // The test for a tiny angle also avoids dividing by a zero length when the body is not
            // turning.
            q = angle > 1e-6f ? glm::angleAxis(angle, w / glm::length(w)) * b->currentRotation : b->currentRotation;
        }
        tf.SetPositionAndRotation(p, q);
        b->drawnVersion = tf.version();
        b->drawn = true;
    }
}

// Must run before game code and fixed steps use the transforms, or they would see the drawn poses
// and SyncTransforms would take them for teleports.
void PhysicsWorld::BeginFrame()
{
    // Back from the drawn poses to the physics poses, unless game code has moved the body since.
    for (auto& b : state->bodies)
    {
        if (!b->drawn)
            continue;
        b->drawn = false;
        Transform& tf = b->body->transform();
        // A version other than the drawn one means game code moved the body after drawing. That
        // pose is kept, and as syncedVersion is still old, the next SyncTransforms applies it as a
        // teleport.
        if (tf.version() != b->drawnVersion)
            continue;
        tf.SetPositionAndRotation(b->currentPosition, b->currentRotation);
        b->syncedVersion = tf.version();
    }
}
} // namespace ft
