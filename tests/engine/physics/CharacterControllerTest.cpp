// The character controller: steps, slopes, walls, what it reports while moving.
#include "PhysicsFixture.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
namespace
{
/// Receives the controller's hits by message, as the game's character motor does.
class HitRecorder : public Component
{
public:
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(ControllerColliderHit hit) { hits.push_back(hit); }
    static void Describe(TypeBuilder<HitRecorder>& type)
    {
        type.Handler("OnControllerColliderHit", &HitRecorder::OnControllerColliderHit);
    }
};

struct ControllerTest : PhysicsTest
{
    ControllerTest()
    {
        if (!TypeRegistry::Global().Find<HitRecorder>())
            TypeRegistry::Global().Add<HitRecorder>("PhysicsTestHitRecorder");
    }

    /// A 2 m controller standing on the ground at x, moved each physics step at `speed`.
    CharacterController& Walker(const Vec3& start, const Vec3& speed, float stepOffset = 0.3f)
    {
        GameObject& o = h.Create("Walker");
        o.transform().SetPosition(start + Vec3(0, 1.08f, 0));
        auto& cc = o.AddComponent<CharacterController>();
        cc.stepOffset = stepOffset;
        auto& driver = o.AddComponent<FixedDriver>();
        driver.step = [&cc, speed](float) { cc.SimpleMove(speed); };
        return cc;
    }
    /// A slab tilted `degrees` about z whose top face rises toward +x from (x0, 0).
    void Ramp(float x0, float degrees)
    {
        const Quat tilt = math::FromEuler(Vec3(0, 0, degrees));
        const Vec3 along = tilt * math::right, normal = tilt * math::up;
        Vec3 topCenter = Vec3(x0, 0, 0) + along * 4.0f;
        StaticBox("Ramp", topCenter - normal * 0.1f, Vec3(8, 0.2f, 10), Vec3(0, 0, degrees));
    }
};

TEST_F(ControllerTest, ClimbsAStepNoHigherThanItsStepOffset)
{
    struct Case
    {
        float stepOffset;
        bool climbs;
    } const cases[] = {{0.4f, true}, {0.25f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stepOffset);
        GameObject& ground = Ground();
        GameObject& step = StaticBox("Step", Vec3(6, 0.15f, 0), Vec3(8, 0.3f, 10)); // its face at x = 2
        CharacterController& cc = Walker(Vec3(0, 0, 0), Vec3(2, 0, 0), c.stepOffset);
        Steps(150);
        const Vec3 p = cc.transform().position();
        if (c.climbs)
        {
            EXPECT_GT(p.x, 4.0f);
            EXPECT_NEAR(p.y, 1.08f + 0.3f, 0.02f) << "standing on the step, skin width clear of it";
        }
        else
        {
            // Stopped where the capsule's lower cap (0.58 m with the skin) meets the step's top edge.
            EXPECT_NEAR(p.x, 2.0f - std::sqrt(0.58f * 0.58f - 0.28f * 0.28f), 0.03f) << "stopped at the step";
            EXPECT_NEAR(p.y, 1.08f, 0.02f);
        }
        EXPECT_TRUE(cc.isGrounded());
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(&step);
        scene().DestroyImmediate(&cc.gameObject());
    }
}

TEST_F(ControllerTest, WalksUpSlopesWithinItsLimitAndStopsAtSteeperOnes)
{
    struct Case
    {
        float degrees;
        bool climbs;
    } const cases[] = {{30.0f, true}, {60.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        GameObject& ground = Ground();
        Ramp(2.0f, c.degrees);
        CharacterController& cc = Walker(Vec3(0, 0, 0), Vec3(2, 0, 0));
        Steps(150);
        const Vec3 p = cc.transform().position();
        if (c.climbs)
        {
            EXPECT_GT(p.x, 4.0f);
            EXPECT_GT(p.y, 1.08f + 1.0f) << "it went up the ramp";
        }
        else
        {
            EXPECT_LT(p.x, 2.0f);
            EXPECT_NEAR(p.y, 1.08f, 0.05f) << "it never got onto the ramp";
        }
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(scene().Find("Ramp"));
        scene().DestroyImmediate(&cc.gameObject());
    }
}

TEST_F(ControllerTest, SlidesAlongAWallItWalksInto)
{
    Ground();
    StaticBox("Wall", Vec3(2, 1, 0), Vec3(0.2f, 2, 40)); // its face at x = 1.9
    CharacterController& cc = Walker(Vec3(0, 0, 0), Vec3(2, 0, 2));
    bool touchedSides = false;
    cc.gameObject().GetComponent<FixedDriver>()->step = [&](float) {
        cc.SimpleMove(Vec3(2, 0, 2));
        touchedSides |= (cc.collisionFlags() & CharacterController::CollisionFlags::Sides) !=
                        CharacterController::CollisionFlags::None;
    };
    Steps(100);
    const Vec3 p = cc.transform().position();
    EXPECT_NEAR(p.x, 1.9f - 0.58f, 0.02f);
    EXPECT_GT(p.z, 3.8f) << "the push along the wall keeps its full speed";
    EXPECT_TRUE(touchedSides);
    EXPECT_NEAR(cc.velocity().z, 2.0f, 0.05f);
    EXPECT_NEAR(cc.velocity().x, 0.0f, 0.05f);
}

TEST_F(ControllerTest, ReportsEveryHitOfAMoveByMessageAndCallback)
{
    GameObject& ground = Ground();
    GameObject& o = h.Create("Walker");
    o.transform().SetPosition(Vec3(0, 1.5f, 0));
    auto& cc = o.AddComponent<CharacterController>();
    auto& recorder = o.AddComponent<HitRecorder>();
    int raised = 0;
    cc.onColliderHit.Add([&](const ControllerColliderHit& hit) {
        ++raised;
        EXPECT_EQ(hit.controller, &cc);
    });

    // Falling 1 m in one move: stopped on the ground, one hit below.
    auto flags = cc.Move(Vec3(0, -1, 0));
    EXPECT_EQ(flags, CharacterController::CollisionFlags::Below);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(o.transform().position().y, 1.08f, 0.005f);
    ASSERT_EQ(recorder.hits.size(), 1u);
    const ControllerColliderHit& hit = recorder.hits[0];
    EXPECT_EQ(hit.collider, ground.GetComponent<Collider>());
    EXPECT_EQ(hit.transform, &ground.transform());
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_LT(hit.moveDirection.y, -0.99f);
    EXPECT_NEAR(hit.moveLength, 0.42f, 0.005f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    EXPECT_EQ(raised, 1);

    // Up into a ceiling: flagged above.
    StaticBox("Ceiling", Vec3(0, 2.6f, 0), Vec3(4, 0.2f, 4)); // underside at 2.5
    world().SyncTransforms();
    flags = cc.Move(Vec3(0, 1, 0));
    EXPECT_EQ(flags, CharacterController::CollisionFlags::Above);
    EXPECT_NEAR(o.transform().position().y, 2.5f - 1.08f, 0.005f);
    EXPECT_FALSE(cc.isGrounded());

    // Below the minimum move distance nothing moves and nothing is reported.
    recorder.hits.clear();
    const Vec3 before = o.transform().position();
    cc.Move(Vec3(0.0005f, 0, 0));
    EXPECT_EQ(o.transform().position(), before);
    EXPECT_TRUE(recorder.hits.empty());
}

TEST_F(ControllerTest, EntersTriggersAndBlocksNothingOfItsOwn)
{
    Ground();
    GameObject& volume = StaticBox("Volume", Vec3(3, 1, 0), Vec3(2, 2, 2));
    volume.GetComponent<Collider>()->isTrigger = true;
    auto& log = volume.AddComponent<ContactRecorder>();
    CharacterController& cc = Walker(Vec3(0, 0, 0), Vec3(2, 0, 0));
    // A collider on a child of the controller's own object (a hit zone) never blocks its moves.
    GameObject& zone = h.Create("HitZone", &cc.transform());
    zone.transform().SetLocalPosition(Vec3(0.3f, 0, 0));
    zone.AddComponent<SphereCollider>().radius = 0.4f;
    Steps(150);
    EXPECT_GT(cc.transform().position().x, 5.0f) << "walked through the volume";
    EXPECT_EQ(log.Count("enter", "Walker"), 1);
    EXPECT_EQ(log.Count("exit", "Walker"), 1);
}

TEST_F(ControllerTest, SimpleMoveFallsOffALedgeUnderGravityAndLands)
{
    StaticBox("Ledge", Vec3(0, 4.5f, 0), Vec3(4, 1, 4)); // top at 5, edge at x = 2
    Ground();
    CharacterController& cc = Walker(Vec3(0, 5, 0), Vec3(0, 0, 0));
    GameObject& o = cc.gameObject();
    o.transform().SetPosition(Vec3(3, 6.08f, 0)); // just past the edge
    Steps(25);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_NEAR(cc.velocity().y, -9.81f * 0.5f, 0.25f) << "half a second of free fall";
    Steps(75);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(o.transform().position().y, 1.08f, 0.01f);
}

TEST_F(ControllerTest, PushesOutOfWhatMovedIntoIt)
{
    Ground();
    GameObject& o = h.Create("Walker");
    o.transform().SetPosition(Vec3(0, 1.08f, 0));
    auto& cc = o.AddComponent<CharacterController>();
    cc.Move(Vec3(0, -0.1f, 0));
    // A crate dropped into the capsule by game code: the next move starts outside it.
    StaticBox("Crate", Vec3(0.9f, 1, 0), Vec3(1, 2, 1));
    world().SyncTransforms();
    cc.Move(Vec3(0, -0.01f, 0));
    EXPECT_NEAR(o.transform().position().x, 0.4f - 0.58f, 0.02f);
    EXPECT_NEAR(o.transform().position().y, 1.08f, 0.02f);
}

TEST_F(ControllerTest, MeetsWhatGameCodeMovedEarlierInTheSameStep)
{
    // A platform lifted by a script, then the controller moved, before any physics step: the
    // sweep meets the platform where it is now, and the hit names it.
    GameObject& platform = StaticBox("Platform", Vec3(0, -0.2f, 0), Vec3(4, 0.4f, 4)); // top at 0
    GameObject& o = h.Create("Walker");
    o.transform().SetPosition(Vec3(0, 2.5f, 0));
    auto& cc = o.AddComponent<CharacterController>();
    auto& recorder = o.AddComponent<HitRecorder>();
    Steps(1);
    platform.transform().SetPosition(Vec3(0, 0.8f, 0)); // top at 1
    cc.Move(Vec3(0, -2, 0));
    EXPECT_NEAR(o.transform().position().y, 1.0f + 1.08f, 0.005f) << "stands on the lifted top";
    ASSERT_EQ(recorder.hits.size(), 1u);
    EXPECT_EQ(recorder.hits[0].transform, &platform.transform());

    // Slid sideways under the capsule's feet: the next reach down finds it at its new place.
    platform.transform().SetPosition(Vec3(3, 0.8f, 0)); // spans x 1..5: the capsule is over its edge
    recorder.hits.clear();
    cc.Move(Vec3(0, -0.1f, 0));
    EXPECT_LT(o.transform().position().y, 2.0f) << "nothing under the feet any more";
}
} // namespace
} // namespace ft
