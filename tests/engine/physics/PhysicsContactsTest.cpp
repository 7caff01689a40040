// Collision and trigger callbacks: what begins, goes on and ends, who hears it, in what order, and
// that components destroyed from inside a callback leave nothing dangling.
#include "PhysicsFixture.h"

#include "engine/physics/PhysicsMaterial.h"

namespace ft
{
namespace
{
using ContactsTest = PhysicsTest;

TEST_F(ContactsTest, CapsuleLandsOnBoxRestsThenEndsWhenLifted)
{
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    RigidBody& body = CapsuleBody("Capsule", Vec3(0, 3, 0));
    auto& log = body.gameObject().AddComponent<ContactRecorder>();

    Steps(150);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f) << "a 2 m capsule rests with its centre 1 m up";
    ASSERT_FALSE(log.events.empty());
    const ContactRecorder::Event& begin = log.events.front();
    EXPECT_EQ(begin.kind, "begin");
    EXPECT_EQ(begin.other, "Ground");
    ASSERT_FALSE(begin.contacts.empty());
    for (const ContactPoint& p : begin.contacts)
    {
        EXPECT_GT(p.normal.y, 0.99f) << "normals point away from the ground, toward the capsule";
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        EXPECT_EQ(p.thisCollider, body.GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider, ground.GetComponent<Collider>());
    }
    // It fell 1 m before touching: about 4.4 m/s, the ground rising toward it as seen from the capsule.
    EXPECT_GT(begin.relativeVelocity.y, 3.5f);
    EXPECT_EQ(log.Count("begin"), 1);
    EXPECT_EQ(log.Count("end"), 0);
    EXPECT_GT(log.Count("continue"), 100);
    for (size_t i = 1; i < log.events.size(); ++i)
        EXPECT_EQ(log.events[i].kind, "continue");

    // The ground hears the same collision from its side: the normal points at the ground.
    ASSERT_FALSE(groundLog.events.empty());
    EXPECT_EQ(groundLog.events.front().kind, "begin");
    EXPECT_EQ(groundLog.events.front().other, "Capsule");
    EXPECT_LT(groundLog.events.front().contacts.at(0).normal.y, -0.99f);

    // Lifted clear by game code: the contact ends at the next step, then begins again on landing.
    log.events.clear();
    body.transform().SetPosition(Vec3(0, 4, 0));
    body.SetVelocity(Vec3(0.0f));
    Steps(1);
    ASSERT_EQ(log.Kinds(), std::vector<std::string>{"end"});
    EXPECT_TRUE(log.events[0].contacts.empty());
    Steps(100);
    EXPECT_EQ(log.Count("begin"), 1);
    EXPECT_EQ(log.Count("end"), 1);
}

TEST_F(ContactsTest, BothTheChildCollidersObjectAndTheBodysObjectHearContacts)
{
    Ground();
    GameObject& crate = h.Create("Crate");
    crate.transform().SetPosition(Vec3(0, 2, 0));
    RigidBody& body = crate.AddComponent<RigidBody>();
    GameObject& bottom = h.Create("Bottom", &crate.transform());
    bottom.transform().SetLocalPosition(Vec3(0, -0.25f, 0));
    bottom.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);
    GameObject& top = h.Create("Top", &crate.transform());
    top.transform().SetLocalPosition(Vec3(0, 0.25f, 0));
    top.AddComponent<BoxCollider>().size = Vec3(1, 0.5f, 1);
    auto& bodyLog = crate.AddComponent<ContactRecorder>();
    auto& bottomLog = bottom.AddComponent<ContactRecorder>();
    auto& topLog = top.AddComponent<ContactRecorder>();

    Steps(100);
    EXPECT_EQ(bottom.GetComponent<Collider>()->attachedRigidbody(), &body);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "the two halves fall as one 1 m box";
    EXPECT_EQ(bottomLog.Count("begin", "Ground"), 1);
    EXPECT_EQ(bodyLog.Count("begin", "Ground"), 1) << "the body's object hears its child's contact";
    EXPECT_EQ(topLog.Count("begin"), 0) << "the upper half never touched anything";
    EXPECT_LT(math::Angle(crate.transform().up(), math::up), 1.0f) << "it lands flat and stays upright";
}

TEST_F(ContactsTest, TriggerReportsOneEntryPerEnteringCollider)
{
    GameObject& volume = StaticBox("Volume", Vec3(0, 0, 0), Vec3(4, 4, 4));
    volume.GetComponent<BoxCollider>()->isTrigger = true;
    auto& volumeLog = volume.AddComponent<ContactRecorder>();
    StaticBox("Rock", Vec3(0, -1.5f, 0), Vec3(1, 1, 1)); // static scenery inside: never reported

    RigidBody& ball = SphereBody("Ball", Vec3(-5, 0, 0), 0.4f);
    ball.useGravity = false;
    ball.SetVelocity(Vec3(5, 0, 0));
    auto& ballLog = ball.gameObject().AddComponent<ContactRecorder>();

    // One body with two colliders on child objects: two entries.
    GameObject& pair = h.Create("Pair");
    pair.transform().SetPosition(Vec3(-6, 1, 0));
    RigidBody& pairBody = pair.AddComponent<RigidBody>();
    pairBody.useGravity = false;
    pairBody.SetVelocity(Vec3(5, 0, 0));
    for (float z : {-0.5f, 0.5f})
    {
        GameObject& part = h.Create(z < 0 ? "PartA" : "PartB", &pair.transform());
        part.transform().SetLocalPosition(Vec3(0, 0, z));
        part.AddComponent<SphereCollider>().radius = 0.3f;
    }
    auto& pairLog = pair.AddComponent<ContactRecorder>();

    Steps(50); // 1 s: both bodies have come in
    EXPECT_EQ(volumeLog.Count("enter", "Ball"), 1);
    EXPECT_EQ(volumeLog.Count("enter", "PartA"), 1);
    EXPECT_EQ(volumeLog.Count("enter", "PartB"), 1);
    EXPECT_EQ(volumeLog.Count("enter", "Rock"), 0);
    EXPECT_EQ(volumeLog.Count("enter"), 3);
    EXPECT_GT(volumeLog.Count("stay", "Ball"), 5);
    EXPECT_EQ(ballLog.Count("enter", "Volume"), 1) << "the entering object hears it too";
    EXPECT_EQ(pairLog.Count("enter", "Volume"), 2) << "the body hears each of its colliders enter";
    EXPECT_EQ(volumeLog.Count("begin") + ballLog.Count("begin"), 0) << "a trigger never collides";
    EXPECT_GT(ball.transform().position().x, -0.5f) << "it passes through";

    Steps(100);
    EXPECT_EQ(volumeLog.Count("exit", "Ball"), 1);
    EXPECT_EQ(volumeLog.Count("exit", "PartA"), 1);
    EXPECT_EQ(volumeLog.Count("exit", "PartB"), 1);
    EXPECT_EQ(volumeLog.Count("enter"), 3) << "no entry twice";
    // Entries come in a stable order: by creation of the colliders.
    std::vector<std::string> order;
    for (const auto& e : volumeLog.events)
        if (e.kind == "exit")
            order.push_back(e.other);
    EXPECT_TRUE(order.front() == "Ball" || order.front() == "PartA");
}

TEST_F(ContactsTest, TriggerOnAFallingBodyEntersStaticSolids)
{
    Ground();
    RigidBody& probe = SphereBody("Probe", Vec3(0, 3, 0), 0.5f);
    probe.GetComponent<SphereCollider>()->isTrigger = true;
    auto& log = probe.gameObject().AddComponent<ContactRecorder>();
    Steps(60);
    EXPECT_EQ(log.Count("enter", "Ground"), 1);
    EXPECT_LT(probe.transform().position().y, -1.0f) << "a trigger body falls through the ground";
}

TEST_F(ContactsTest, DestroyingObjectsInsideContactCallbacksIsSafe)
{
    GameObject& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactRecorder>();
    RigidBody& first = SphereBody("First", Vec3(-1, 1, 0));
    RigidBody& second = SphereBody("Second", Vec3(1, 1, 0));
    RigidBody& third = SphereBody("Third", Vec3(3, 1, 0));
    ObjectRef firstRef(&first.gameObject()), secondRef(&second.gameObject()), thirdRef(&third.gameObject());
    // The ground destroys every body that lands on it, at once, while the step's contacts are still
    // being reported; the second body also destroys itself from its own callback.
    groundLog.onBegin = [&](ContactRecorder& self, const Collision& c) {
        if (c.gameObject->name != "Second")
            self.scene().DestroyImmediate(c.gameObject);
    };
    auto& secondLog = second.gameObject().AddComponent<ContactRecorder>();
    secondLog.onBegin = [](ContactRecorder& self, const Collision&) {
        self.scene().DestroyImmediate(&self.gameObject());
    };
    // All three land in the same step.
    Steps(60);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(secondRef);
    EXPECT_FALSE(thirdRef);
    EXPECT_EQ(world().objectCount(), 1) << "only the ground is left in the physics world";
    EXPECT_EQ(groundLog.Count("end"), 0) << "destroyed colliders end without a call";

    // A body whose collider is switched off in a callback ends its contact at the next step.
    RigidBody& fourth = SphereBody("Fourth", Vec3(0, 1, 0));
    auto& fourthLog = fourth.gameObject().AddComponent<ContactRecorder>();
    groundLog.onBegin = [](ContactRecorder&, const Collision& c) { c.collider->SetEnabled(false); };
    Steps(60);
    EXPECT_EQ(fourthLog.Count("begin"), 1);
    EXPECT_EQ(fourthLog.Count("end"), 1);
    EXPECT_LT(fourth.transform().position().y, -2.0f) << "without its collider it falls through";
}

TEST_F(ContactsTest, IgnoredLayersPassThroughEachOther)
{
    Layers::SetLayerName(8, "Terrain");
    Layers::SetLayerName(9, "Ghost");
    GameObject& ground = Ground();
    ground.SetLayer(8);
    RigidBody& ghost = SphereBody("Ghost", Vec3(-2, 1, 0));
    ghost.gameObject().SetLayer(9);
    RigidBody& ball = SphereBody("Ball", Vec3(2, 1, 0));
    Layers::IgnoreLayerCollision(8, 9);
    Steps(50);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);

    // Moving the ball to the ignored layer at run time drops it through too.
    ball.gameObject().SetLayer(9);
    Steps(50);
    EXPECT_LT(ball.transform().position().y, -1.0f);

    // Collisions back on: a ghost dropped onto the ground stays.
    Layers::IgnoreLayerCollision(8, 9, false);
    ghost.transform().SetPosition(Vec3(-2, 1, 0));
    ghost.SetVelocity(Vec3(0.0f));
    Steps(50);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.02f);
}

TEST_F(ContactsTest, ABodyDrivenByItsVelocityHearsTheGroundBeforeEveryFixedStep)
{
    // The way a player body is run: velocity set in each fixed step, a frictionless material while
    // moving, grounded decided from the contacts reported since the previous fixed step.
    // A floor of triangles: the capsule crosses the edges they share.
    GameObject& floor = h.Create("Floor");
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    for (int i = 0; i <= 4; ++i)
        for (float z : {-10.0f, 10.0f})
            vertices.emplace_back(-10.0f + 10.0f * static_cast<float>(i), 0.0f, z);
    for (uint32_t i = 0; i < 4; ++i)
        indices.insert(indices.end(), {2 * i, 2 * i + 1, 2 * i + 3, 2 * i, 2 * i + 3, 2 * i + 2});
    floor.AddComponent<MeshCollider>().SetTriangles(vertices, indices);
    RigidBody& body = CapsuleBody("Player", Vec3(0, 1.0f, 0));
    body.constraints = RigidBody::Constraints::FreezeRotation;
    body.interpolation = RigidBody::Interpolation::Extrapolate;
    body.collisionDetection = RigidBody::CollisionDetection::Continuous;
    auto zero = PhysicsMaterial::Create("Zero_Friction", 0, 0, 0, PhysicsMaterial::Combine::Minimum,
                                        PhysicsMaterial::Combine::Minimum);
    auto& log = body.gameObject().AddComponent<ContactRecorder>();
    int steps = 0, grounded = 0;
    size_t seen = 0;
    body.gameObject().AddComponent<FixedDriver>().step = [&](float) {
        bool ground = false;
        for (; seen < log.events.size(); ++seen)
            for (const ContactPoint& p : log.events[seen].contacts)
                ground |= p.normal.y > 0.7f;
        if (++steps > 10)
            grounded += ground ? 1 : 0;
        body.SetVelocity(Vec3(6, body.velocity().y, 0));
        body.GetComponent<Collider>()->SetSharedMaterial(zero);
    };
    Steps(200);
    EXPECT_GT(body.position().x, 20.0f) << "three shared edges crossed";
    EXPECT_EQ(grounded, steps - 10) << "a ground contact before every fixed step, across shared edges too";
    EXPECT_NEAR(body.position().x, 6.0f * 200 * 0.02f, 0.05f) << "no friction slows it";
    EXPECT_NEAR(body.position().y, 1.0f, 0.02f);
}

TEST_F(ContactsTest, KinematicAndStaticThingsDoNotCollideWithEachOther)
{
    Ground();
    GameObject& platform = h.Create("Platform");
    platform.transform().SetPosition(Vec3(0, 0.25f, 0)); // sunk into the ground
    platform.AddComponent<BoxCollider>().size = Vec3(2, 1, 2);
    auto& body = platform.AddComponent<RigidBody>();
    body.isKinematic = true;
    auto& log = platform.AddComponent<ContactRecorder>();
    Steps(20);
    EXPECT_TRUE(log.events.empty());
    EXPECT_NEAR(platform.transform().position().y, 0.25f, 1e-5f) << "kinematic bodies ignore gravity";
}
} // namespace
} // namespace ft
