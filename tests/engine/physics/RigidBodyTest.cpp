// Rigid bodies: forces, drag, constraints, materials on slopes, kinematic pushes, drawn poses
// between steps, sleeping, fast bodies, shapes changed at run time.
#include "PhysicsFixture.h"

#include "engine/core/Paths.h"
#include "engine/physics/PhysicsMaterial.h"

namespace ft
{
namespace
{
using RigidBodyTest = PhysicsTest;

// With a 2 kg ball and a 0.02 s step, Force and Impulse divide by the mass and Force and
// Acceleration multiply by the step, so the four rows give 0.1, 0.2, 5 and 10 m/s.
TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirOwnRule)
{
    struct Case
    {
        ForceMode mode;
        float expected; // m/s after one 0.02 s step of 10 units on a 2 kg body
    } const cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RigidBody& body = SphereBody("Ball", Vec3(0, 10, 0));
        body.mass = 2.0f;
        body.useGravity = false;
        // The ball has no gravity and no push yet, so it is still at rest after this step and the
        // speed read later comes from AddForce alone.
        Steps(1);
        body.AddForce(Vec3(10, 0, 0), c.mode);
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f);
        // No new force is added before this step. A Force push that stayed in effect would double
        // the speed from 0.1 to 0.2 m/s here.
        Steps(1);
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-4f) << "a force lasts one step only";
        // The next row puts its ball at the same spot, so this one must be gone or the two would
        // overlap and push each other.
        scene().DestroyImmediate(&body.gameObject());
    }
}

TEST_F(RigidBodyTest, DragSlowsABodyByOneOverOnePlusDragTimesStep)
{
    RigidBody& body = SphereBody("Ball", Vec3(0, 10, 0));
    body.useGravity = false;
    body.drag = 1.0f;
    body.SetVelocity(Vec3(10, 0, 0));
    Steps(50);
    EXPECT_NEAR(body.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 0.02f);
}

TEST_F(RigidBodyTest, FrozenAxesHoldAgainstGravityAndSetVelocities)
{
    RigidBody& body = SphereBody("Ball", Vec3(0, 5, 0));
    body.constraints = RigidBody::Constraints::FreezePositionY | RigidBody::Constraints::FreezeRotation;
    // Both velocities are set after the axes are frozen. The 3 m/s upward and the spin must have
    // no effect, while 1 m/s along x carries the ball 1 m in fifty steps.
    body.SetVelocity(Vec3(1, 3, 0));
    body.SetAngularVelocity(Vec3(0, 5, 0));
    Steps(50);
    EXPECT_NEAR(body.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(body.transform().position().x, 1.0f, 0.01f) << "the free axes still move";
    EXPECT_LT(math::Angle(body.transform().rotation(), math::identity), 0.01f);

    // Released at run time: it falls.
    body.constraints = RigidBody::Constraints::None;
    // Half a second of free fall must cover more than 1 m, which takes a gravity above about 8
    // m/s². If the 3 m/s set while frozen came back on release, the ball would still be too high.
    Steps(25);
    EXPECT_LT(body.transform().position().y, 4.0f);
}

// When the two colliders name different modes, one of them outranks the other. On a 30 degree
// slope a box holds if friction exceeds tan 30 = 0.577: the minimum and the product of 0.2 and 1
// are both 0.2 and slide, the maximum of 1 holds. The average would be 0.6 and hold, so the first
// and third rows fail if Average wins.
TEST_F(RigidBodyTest, FrictionCombineDecidesWhetherABoxSlidesDownASlope)
{
    using C = PhysicsMaterial::Combine;
    struct Case
    {
        const char* name;
        C crateMode;
        C slopeMode;
        bool slides;
    } const cases[] = {
        {"minimum of 0.2 and 1", C::Minimum, C::Average, true},
        {"maximum of 0.2 and 1", C::Maximum, C::Average, false},
        {"multiply outranks average", C::Average, C::Multiply, true},
        {"maximum outranks minimum", C::Minimum, C::Maximum, false},
    };
    // Turning by +30 degrees about z lifts the slope's +x end, so sliding downhill means moving
    // towards local -x.
    const Quat tilt = math::FromEuler(Vec3(0, 0, 30));
    const Vec3 normal = tilt * math::up;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& slope = StaticBox("Slope", Vec3(0, 0, 0), Vec3(20, 1, 6), Vec3(0, 0, 30));
        slope.GetComponent<Collider>()->SetSharedMaterial(PhysicsMaterial::Create("Rubber", 1.0f, 1.0f, 0, c.slopeMode));
        GameObject& crate = h.Create("Crate");
        // The box starts 4 units uphill of the slope's centre, which leaves 14 units of slab below
        // it. The slab's top lies 0.5 along the normal, and the other 0.51 leaves a unit box 0.01
        // clear of the surface.
        Vec3 start = tilt * Vec3(4, 0, 0) + normal * 1.01f;
        crate.transform().SetPositionAndRotation(start, tilt);
        crate.AddComponent<BoxCollider>().SetSharedMaterial(PhysicsMaterial::Create("Ice", 0.2f, 0.2f, 0, c.crateMode));
        crate.AddComponent<RigidBody>();
        Steps(100);
        float moved = math::Distance(crate.transform().position(), start);
        // At friction 0.2 the box accelerates at about a third of gravity, so two seconds carry it
        // well past 2 m. The 0.05 allowed to a held box covers the small starting gap and
        // settling.
        if (c.slides)
            EXPECT_GT(moved, 2.0f);
        else
            EXPECT_LT(moved, 0.05f);
        // Slope and crate are rebuilt for each row, as the next pair takes up the same space with
        // other materials.
        scene().DestroyImmediate(&slope);
        scene().DestroyImmediate(&crate);
    }
}

TEST_F(RigidBodyTest, SwappingToTheShippedZeroFrictionMaterialLetsAHeldBoxSlide)
{
    std::string error;
    auto zero = PhysicsMaterial::LoadAsset(Paths::Asset("physics/Zero_Friction.json"), error);
    auto max = PhysicsMaterial::LoadAsset(Paths::Asset("physics/Max_Friction.json"), error);
    // A missing file gives a null pointer, so the test stops here and does not hand it to the
    // collider.
    ASSERT_TRUE(zero && max) << error;
    const Quat tilt = math::FromEuler(Vec3(0, 0, 20));
    StaticBox("Slope", Vec3(0, 0, 0), Vec3(20, 1, 6), Vec3(0, 0, 20));
    GameObject& crate = h.Create("Crate");
    Vec3 start = tilt * Vec3(4, 0, 0) + (tilt * math::up) * 1.01f;
    crate.transform().SetPositionAndRotation(start, tilt);
    auto& box = crate.AddComponent<BoxCollider>();
    box.SetSharedMaterial(max);
    crate.AddComponent<RigidBody>();
    Steps(50);
    EXPECT_LT(math::Distance(crate.transform().position(), start), 0.05f);
    // The crate has been lying still for a second and gets no push. The new material must act on a
    // contact that already exists, and the crate must start moving by itself.
    box.SetSharedMaterial(zero);
    Steps(50);
    // Without friction a 20 degree slope gives 0.34 of gravity, or about 1.7 m in one second, so 1
    // m leaves room for a slow start.
    EXPECT_GT(math::Distance(crate.transform().position(), start), 1.0f);
}

TEST_F(RigidBodyTest, KinematicBodyMovedByMovePositionPushesDynamicBodies)
{
    Ground();
    GameObject& pusher = StaticBox("Pusher", Vec3(-2, 0.5f, 0), Vec3(1, 1, 2));
    RigidBody& kinematic = pusher.AddComponent<RigidBody>();
    // A kinematic body is moved by the test and not by forces, which is why the pusher must keep
    // its height of 0.5 although it shoves a crate across the ground.
    kinematic.isKinematic = true;
    GameObject& crate = StaticBox("Crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    crate.AddComponent<RigidBody>();
    auto& driver = pusher.AddComponent<FixedDriver>();
    // Each call moves the target by 2 * 0.02 = 0.04 m, so a hundred steps take the pusher from x =
    // -2 to x = 2. The lambda captures by reference and may run only while this test's locals are
    // alive.
    driver.step = [&](float dt) { kinematic.MovePosition(kinematic.position() + Vec3(2.0f * dt, 0, 0)); };
    Steps(100);
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 0.01f);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);
    // The pusher ends with its front face at 2.5 and the crate reaches 0.5 to each side, so the
    // crate's centre must be near 3.0 or beyond.
    EXPECT_GT(crate.transform().position().x, 2.9f) << "pushed ahead of the pusher";
}

// Frames of 1/60 s run against steps of 0.02 s, so 0.1 s holds six frames but only five steps. At
// 3 m/s a step moves the body 0.06 m, while even motion on screen needs 0.05 m for each frame.
TEST_F(RigidBodyTest, InterpolationDrawsPosesBetweenPhysicsSteps)
{
    h.frameDt = 1.0 / 60.0; // three frames for every two steps
    struct Case
    {
        RigidBody::Interpolation mode;
        bool smooth;
    } const cases[] = {{RigidBody::Interpolation::None, false},
                       {RigidBody::Interpolation::Interpolate, true},
                       {RigidBody::Interpolation::Extrapolate, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        RigidBody& body = SphereBody("Ball", Vec3(0, 10, 0));
        body.useGravity = false;
        body.interpolation = c.mode;
        body.SetVelocity(Vec3(3, 0, 0));
        // The engine's clock keeps running from one row to the next, so the distance check at the
        // end needs the time at which this body began.
        const double startTime = h.engine.time.fixedTime;
        // A few frames pass before measuring, so that the drawn pose has earlier physics poses to
        // work from.
        Steps(6);
        float last = body.transform().position().x;
        // The starting values lie outside the expected range, so the first frame's movement
        // replaces them both.
        float smallest = 1e9f, largest = 0.0f;
        for (int i = 0; i < 30; ++i)
        {
            Steps(1);
            float drawn = body.transform().position().x;
            smallest = std::min(smallest, drawn - last);
            largest = std::max(largest, drawn - last);
            last = drawn;
            // body.position() is the simulated pose and transform().position() the drawn one. The
            // two differ between steps when a smoothing mode is on.
            float physics = body.position().x;
            if (c.mode == RigidBody::Interpolation::Interpolate)
            {
                // Interpolating blends the last two physics poses, so the drawn ball trails the
                // simulated one by at most one step, 3 * 0.02 = 0.06 m.
                EXPECT_TRUE(drawn <= physics + 1e-4f && drawn >= physics - 0.06f - 1e-4f) << "one step behind";
            }
            else if (c.mode == RigidBody::Interpolation::Extrapolate)
            {
                // Extrapolating carries the latest pose forward by its velocity, so the drawn ball
                // leads by at most the same 0.06 m.
                EXPECT_TRUE(drawn >= physics - 1e-4f && drawn <= physics + 0.06f + 1e-4f) << "up to a step ahead";
            }
        }
        if (c.smooth)
        {
            // Checking the smallest and the largest movement bounds all thirty frames: none may
            // stall and none may jump by a whole step.
            EXPECT_NEAR(smallest, 0.05f, 0.005f);
            EXPECT_NEAR(largest, 0.05f, 0.005f);
        }
        else
        {
            EXPECT_NEAR(smallest, 0.0f, 1e-4f) << "frames without a step show no motion";
            EXPECT_NEAR(largest, 0.06f, 1e-4f);
        }
        // Drawing never disturbs the simulation: 3 m/s for every simulated second.
        EXPECT_NEAR(body.position().x, 3.0f * static_cast<float>(h.engine.time.fixedTime - startTime), 1e-3f);
        scene().DestroyImmediate(&body.gameObject());
    }
}

TEST_F(RigidBodyTest, RestingBodiesFallAsleepAndWakeWhenTouched)
{
    Ground();
    RigidBody& ball = SphereBody("Ball", Vec3(0, 1, 0));
    // Five seconds give the ball time to drop, settle and stay still long enough to be put to
    // sleep.
    Steps(250);
    EXPECT_TRUE(ball.IsSleeping());
    ball.AddForce(Vec3(0, 50, 0), ForceMode::Impulse);
    // This is checked before another step runs, so AddForce itself must wake the body.
    EXPECT_FALSE(ball.IsSleeping());
    Steps(5);
    EXPECT_GT(ball.transform().position().y, 1.0f);
    // The ball is still in flight here. An explicit Sleep must take hold at once, without waiting
    // for the body to come to rest.
    ball.Sleep();
    EXPECT_TRUE(ball.IsSleeping());
    ball.WakeUp();
    EXPECT_FALSE(ball.IsSleeping());
}

TEST_F(RigidBodyTest, TeleportedBodyKeepsItsVelocity)
{
    RigidBody& body = SphereBody("Ball", Vec3(0, 10, 0));
    body.useGravity = false;
    body.SetVelocity(Vec3(2, 0, 0));
    Steps(10);
    // The position is written to the transform and not to the body. The next step must take it
    // over as the new starting pose; otherwise the simulated pose would bring the ball back to x =
    // 0.4.
    body.transform().SetPosition(Vec3(100, 10, 0));
    Steps(10);
    // Ten steps at 2 m/s add 0.4 m to the new position, which shows that the jump itself was not
    // turned into speed.
    EXPECT_NEAR(body.transform().position().x, 100.4f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
}

// At 150 m/s the bullet covers 3 m in a step, so its poses are 0, 3 and 6. The wall fills only
// 4.95 to 5.05, and a check of separate poses never sees the two overlap. Continuous detection
// sweeps the path between them.
TEST_F(RigidBodyTest, FastBodiesNeedContinuousDetectionToMeetThinWalls)
{
    struct Case
    {
        RigidBody::CollisionDetection mode;
        bool twoColliders;
        bool stopped;
    } const cases[] = {{RigidBody::CollisionDetection::Discrete, false, false},
                       {RigidBody::CollisionDetection::Continuous, false, true},
                       {RigidBody::CollisionDetection::Continuous, true, true}};
    for (const Case& c : cases)
    {
        // The mode alone would give both Continuous rows the same label, so the collider flag is
        // added as the last digit.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.twoColliders);
        GameObject& wall = StaticBox("Wall", Vec3(5, 0, 0), Vec3(0.1f, 4, 4));
        RigidBody& bullet = SphereBody("Bullet", Vec3(0, 0, 0), 0.05f);
        if (c.twoColliders)
        {
            // The child has a collider but no body of its own, so its sphere belongs to the
            // bullet's body. Sweeping must also work for a body made of several shapes.
            GameObject& tail = h.Create("Tail", &bullet.transform());
            tail.transform().SetLocalPosition(Vec3(-0.1f, 0, 0));
            tail.AddComponent<SphereCollider>().radius = 0.05f;
        }
        bullet.useGravity = false;
        bullet.collisionDetection = c.mode;
        bullet.SetVelocity(Vec3(150, 0, 0));
        Steps(10);
        EXPECT_EQ(bullet.transform().position().x < 5.0f, c.stopped) << bullet.transform().position().x;
        scene().DestroyImmediate(&wall);
        scene().DestroyImmediate(&bullet.gameObject());
    }
}

TEST_F(RigidBodyTest, CapsuleHeightChangedAtRunTimeLowersTheBody)
{
    Ground();
    RigidBody& body = CapsuleBody("Player", Vec3(0, 1.0f, 0));
    // With rotation frozen the capsule stays upright, so the height of its centre is half the
    // capsule's height.
    body.constraints = RigidBody::Constraints::FreezeRotation;
    Steps(20);
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f);
    auto& capsule = *body.GetComponent<CapsuleCollider>();
    // The fields are changed on a live collider, and the physics shape must follow them. The
    // height becomes 1.333 and the radius 0.333, so the resting centre drops from 1.0 to 0.667;
    // with the old shape it would stay at 1.0.
    capsule.height = 2.0f / 1.5f;
    capsule.radius = capsule.height / 4.0f;
    Steps(40);
    EXPECT_NEAR(body.transform().position().y, 2.0f / 3.0f, 0.02f);
    EXPECT_NEAR(capsule.bounds().Size().y, 2.0f / 1.5f, 0.01f);
    EXPECT_NEAR(capsule.bounds().Size().x, 2.0f / 3.0f, 0.01f);
}

// The value may be a list of names, a single name or a number. 126 is the sum of bits 1 to 6, the
// whole of FreezeAll. Bit 0 stands for no constraint, so 1 is refused. One unknown name spoils the
// whole list, and FreezePositionY beside it is not kept.
TEST_F(RigidBodyTest, ConstraintsReadFromLevelDataAsNamesOrNumbers)
{
    using C = RigidBody::Constraints;
    struct Case
    {
        const char* json;
        bool ok;
        C expected;
    } const cases[] = {
        {R"(["FreezePositionY", "FreezeRotation"])", true, C::FreezePositionY | C::FreezeRotation},
        {R"("FreezeAll")", true, C::FreezeAll},
        {"126", true, C::FreezeAll},
        {"0", true, C::None},
        {R"(["FreezePositionY", "Sideways"])", false, C::None},
        {"1", false, C::None},
        {"true", false, C::None},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        LoadContext ctx;
        C value = C::None;
        FieldCodec<C>::Read(value, nlohmann::json::parse(c.json), ctx);
        EXPECT_EQ(!ctx.HasErrors(), c.ok);
        EXPECT_EQ(value, c.expected);
        if (c.ok)
        {
            // Only accepted values are written out again. Reading the result into a fresh variable
            // shows that nothing is lost, whichever form the level data used.
            SaveContext save;
            C back = C::None;
            FieldCodec<C>::Read(back, FieldCodec<C>::Write(value, save), ctx);
            EXPECT_EQ(back, value) << "written form reads back";
        }
    }
}
} // namespace
} // namespace ft
