// The character motor on the real character controller: speed limits, acceleration, slopes, jumps,
// sliding on too-steep ground, ledges and moving platforms.
#include "MotorFixture.h"

#include <cmath>

namespace ft
{
namespace
{
using Mode = CharacterMotor::PlatformTransferMode;

TEST_F(MotorTest, TheSpeedLimitIsAnEllipseOfForwardSidewaysAndBackwardLimits)
{
    Ground();
    CharacterMotor& m = Body(Vec3(0.0f));
    const float diagonalForward = 1.0f / std::sqrt(0.5f / 4.0f + 0.5f / 9.0f);
    struct Case
    {
        const char* name;
        Vec3 local;
        float limit;
    } const cases[] = {
        {"forward", {0, 0, 1}, 3.0f},
        {"backward", {0, 0, -1}, 2.0f},
        {"sideways", {1, 0, 0}, 2.0f},
        {"diagonal forward", {1, 0, 1}, diagonalForward},
        {"diagonal backward (a circle of 2)", {-1, 0, -1}, 2.0f},
        {"length does not matter", {0, 0, 0.3f}, 3.0f},
        {"no direction", {0, 0, 0}, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m.SpeedLimitToward(c.local), c.limit, 1e-4f) << c.name;

    // On flat ground, held long enough, the body reaches them (turned, so local is not world).
    struct Walk
    {
        const char* name;
        Vec3 local;
        float speed;
    } const walks[] = {{"forward", {0, 0, 1}, 3.0f},
                       {"backward", {0, 0, -1}, 2.0f},
                       {"sideways", {-1, 0, 0}, 2.0f},
                       {"diagonal", {0.7071f, 0, 0.7071f}, diagonalForward}};
    m.transform().SetRotation(math::FromEuler(Vec3(0, 90, 0)));
    for (const Walk& w : walks)
    {
        SCOPED_TRACE(w.name);
        const Vec3 world = m.transform().TransformDirection(w.local);
        Hold(m, world, 30);
        EXPECT_NEAR(Planar(m.movement.velocity), w.speed, 0.02f);
        const Vec3 before = m.transform().position();
        Hold(m, world, 10);
        const Vec3 moved = m.transform().position() - before;
        EXPECT_NEAR(Planar(moved) / 0.2f, w.speed, 0.05f) << "the body really moves that fast";
        EXPECT_GT(glm::dot(math::Normalized(Vec3(moved.x, 0, moved.z)), world), 0.999f) << "in the asked direction";
        Hold(m, Vec3(0.0f), 20);
    }
    EXPECT_EQ(Heard(m).Count("OnFall"), 0);
}

TEST_F(MotorTest, VelocityChangesNoFasterThanTheGroundOrAirAcceleration)
{
    Ground();
    CharacterMotor& onGround = Body(Vec3(0.0f));
    CharacterMotor& inAir = Body(Vec3(20, 60, 0));
    Steps(3); // the ground is found; the other body is falling
    ASSERT_TRUE(onGround.grounded);
    ASSERT_FALSE(inAir.grounded);
    for (int step = 1; step <= 4; ++step)
    {
        onGround.inputMoveDirection = inAir.inputMoveDirection = Vec3(0, 0, 1);
        Steps(1);
        EXPECT_NEAR(onGround.movement.velocity.z, 30.0f * 0.02f * step, 1e-3f) << "step " << step;
        EXPECT_NEAR(inAir.movement.velocity.z, 20.0f * 0.02f * step, 1e-3f) << "step " << step;
    }
    // Its own gravity, capped at maxFallSpeed.
    const float before = inAir.movement.velocity.y;
    Steps(1);
    EXPECT_NEAR(inAir.movement.velocity.y - before, -9.81f * 0.02f, 1e-3f);
    Hold(inAir, Vec3(0.0f), 120);
    ASSERT_FALSE(inAir.grounded);
    EXPECT_NEAR(inAir.movement.velocity.y, -20.0f, 1e-3f);
}

TEST_F(MotorTest, SlopesSlowTheBodyByTheCurveOfItsClimbAngle)
{
    // The default curve: full speed level and downhill, none straight up, smooth between.
    CharacterMotor::CharacterMotorMovement movement;
    struct Key
    {
        float angle, factor;
    } const keys[] = {{-90, 1}, {-30, 1}, {0, 1}, {30, 1 - 0.2592593f}, {45, 0.5f}, {90, 0}};
    for (const Key& k : keys)
        EXPECT_NEAR(movement.slopeSpeedMultiplier.Evaluate(k.angle), k.factor, 1e-4f) << k.angle;

    // Walking a 20 degree ramp up and down: the speed along it settles where the curve at the
    // climb angle says (uphill 3 × 0.88...; downhill the full 3).
    const float up20 = 3.0f * movement.slopeSpeedMultiplier.Evaluate(20.0f);
    struct Case
    {
        const char* name;
        float startX;
        Vec3 direction;
        float speedAlongRamp;
    } const cases[] = {{"uphill", 1.0f, {1, 0, 0}, up20}, {"downhill", 12.0f, {-1, 0, 0}, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& ground = Ground();
        GameObject& ramp = Ramp(2.0f, 20.0f, 14.0f);
        const float feetY = c.startX > 2.0f ? (c.startX - 2.0f) * std::tan(20.0f * math::deg2Rad) + 0.02f : 0.0f;
        CharacterMotor& m = Body(Vec3(c.startX, feetY, 0));
        m.transform().SetRotation(math::LookRotation(c.direction)); // walking forward: the forward limit
        Hold(m, Vec3(0.0f), 10);
        Hold(m, c.direction, 60);
        ASSERT_TRUE(m.grounded);
        const float speed = math::Magnitude(m.movement.velocity);
        EXPECT_NEAR(speed, c.speedAlongRamp, 0.08f);
        EXPECT_NEAR(std::abs(math::Angle(m.groundNormal, math::up)), 20.0f, 0.5f) << "on the ramp";
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(&ramp);
        scene().DestroyImmediate(&m.gameObject());
    }
}

TEST_F(MotorTest, AJumpReachesItsBaseHeightAndHoldingAddsTheExtraHeight)
{
    // Launch speed for 1 m under 9.81 m/s²: √(2 × 9.81) ≈ 4.43 m/s; the extra 4.1 m is climbed
    // gravity-free at that speed for 4.1 / 4.43 ≈ 0.93 s.
    struct Case
    {
        const char* name;
        int holdSteps;
        float apex;
    } const cases[] = {{"tap", 1, 1.0f}, {"held", 200, 5.1f}, {"released half way", 25, 1.0f + 4.43f * 0.48f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& ground = Ground();
        CharacterMotor& m = Body(Vec3(0.0f));
        EXPECT_NEAR(m.LaunchSpeedForHeight(1.0f), 4.429f, 1e-3f);
        Steps(5);
        const float y0 = m.transform().position().y;
        float apex = y0;
        for (int i = 0; i < 300; ++i)
        {
            m.inputJump = i < c.holdSteps;
            Steps(1);
            apex = std::max(apex, m.transform().position().y);
        }
        EXPECT_NEAR(apex - y0, c.apex, 0.12f);
        EXPECT_TRUE(m.grounded) << "down again";
        EXPECT_FALSE(m.jumping.jumping);
        EXPECT_EQ(Heard(m).Count("OnJump"), 1);
        EXPECT_EQ(Heard(m).Count("OnLand"), 1);
        EXPECT_EQ(Heard(m).Count("OnFall"), 0) << "a jump is no fall";
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(&m.gameObject());
    }
}

TEST_F(MotorTest, ACeilingEndsTheExtraHeight)
{
    Ground();
    StaticBox("Ceiling", Vec3(0, 3.6f, 0), Vec3(6, 0.2f, 6)); // underside at 3.5: 1.5 m of headroom
    CharacterMotor& m = Body(Vec3(0.0f));
    Steps(5);
    m.inputJump = true;
    Steps(20);
    EXPECT_FALSE(m.jumping.holdingJumpButton) << "the head hit the ceiling";
    EXPECT_LT(m.transform().position().y, 3.5f - 1.0f + 0.01f);
    Steps(60);
    EXPECT_TRUE(m.grounded);
}

TEST_F(MotorTest, APressJustBeforeTouchingDownJumpsOnLandingAndAnEarlierOneIsForgotten)
{
    // First a plain drop, to learn the step the body lands in.
    auto drop = [&](int pressStepsBeforeLanding, long landing) {
        GameObject& ground = Ground();
        CharacterMotor& m = Body(Vec3(0, 3, 0));
        const long start = h.engine.time.fixedStepCount;
        long landed = -1;
        for (int i = 0; i < 120; ++i)
        {
            const long next = h.engine.time.fixedStepCount + 1;
            m.inputJump = landing > 0 && next >= landing - pressStepsBeforeLanding;
            Steps(1);
            if (landed < 0 && Heard(m).Count("OnLand") > 0)
                landed = Heard(m).heard.back().step;
        }
        const int jumps = Heard(m).Count("OnJump");
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(&m.gameObject());
        return std::pair<long, int>(landed - start, jumps);
    };
    const auto [landingStep, noJumps] = drop(0, -1);
    ASSERT_GT(landingStep, 10);
    EXPECT_EQ(noJumps, 0);
    struct Case
    {
        int stepsBefore; // 0.02 s each
        int jumps;
    } const cases[] = {{3, 1}, {7, 1}, {12, 0}, {16, 0}};
    for (const Case& c : cases)
    {
        const long origin = h.engine.time.fixedStepCount;
        EXPECT_EQ(drop(c.stepsBefore, origin + landingStep).second, c.jumps)
            << "pressed " << c.stepsBefore * 0.02f << " s before landing and held";
    }
}

TEST_F(MotorTest, GroundSteeperThanTheSlopeLimitIsSlidDownWithLimitedControl)
{
    // A 60 degree face (the controller's limit is 45): downhill is -x.
    const float slide = 15.0f;
    struct Case
    {
        const char* name;
        Vec3 input;
        float downhill; // speed down the face along its fall line
        float across;   // speed along z
    } const cases[] = {
        {"no input", {0, 0, 0}, slide, 0.0f},
        {"pushing uphill keeps 0.6 of the slide", {1, 0, 0}, slide * 0.6f, 0.0f},
        {"pushing downhill adds 0.4", {-1, 0, 0}, slide * 1.4f, 0.0f},
        // Across, the asked (-15, 0, 15) is laid on the face with its length kept.
        {"across: full control", {0, 0, 1}, 18.97f, 9.49f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& ramp = Ramp(0.0f, 60.0f, 60.0f, 80.0f);
        CharacterMotor& m = Body(Vec3(50.0f * 0.5f, 50.0f * 0.866f, 0.0f) + Vec3(0.1f, 0.3f, 0));
        m.movement.maxFallSpeed = 100.0f; // the slide, not the fall cap, is measured
        Hold(m, c.input, 50);
        ASSERT_TRUE(m.grounded);
        EXPECT_TRUE(m.IsGroundSteep());
        const Vec3 fallLine = math::Normalized(Vec3(-0.5f, -0.866f, 0.0f));
        EXPECT_NEAR(glm::dot(m.movement.velocity, fallLine), c.downhill, 0.3f);
        EXPECT_NEAR(m.movement.velocity.z, c.across, 0.3f);
        scene().DestroyImmediate(&ramp);
        scene().DestroyImmediate(&m.gameObject());
    }
}

TEST_F(MotorTest, WalkingOffALedgeFallsOnceAndUndoesTheGlue)
{
    Ground();
    StaticBox("Ledge", Vec3(0, 1.5f, 0), Vec3(4, 3, 4)); // top at 3, edge at x = 2
    CharacterMotor& m = Body(Vec3(1.0f, 3.0f, 0.0f));
    Steps(5);
    ASSERT_TRUE(m.grounded);
    const float standingY = m.transform().position().y;
    float drop = 0.0f; // in the step that fell
    for (int i = 0; i < 100 && Heard(m).Count("OnFall") == 0; ++i)
    {
        m.inputMoveDirection = Vec3(1, 0, 0);
        const float y = m.transform().position().y;
        Steps(1);
        drop = y - m.transform().position().y;
    }
    ASSERT_EQ(Heard(m).Count("OnFall"), 1);
    EXPECT_FALSE(m.grounded);
    EXPECT_NEAR(standingY, 3.0f + standHeight, 0.02f);
    // Only the step's own fall, not the 0.3 m reach down for the ground.
    EXPECT_LT(drop, 0.05f);
    Hold(m, Vec3(1, 0, 0), 80);
    EXPECT_TRUE(m.grounded);
    EXPECT_EQ(Heard(m).Count("OnFall"), 1);
    EXPECT_EQ(Heard(m).Count("OnLand"), 1);
    EXPECT_NEAR(m.transform().position().y, standHeight, 0.02f);
}

TEST_F(MotorTest, WithJumpingOffAPressNeverJumps)
{
    Ground();
    CharacterMotor& m = Body(Vec3(0.0f));
    m.jumping.enabled = false;
    Steps(3);
    m.inputJump = true;
    Hold(m, Vec3(0, 0, 1), 30);
    EXPECT_EQ(Heard(m).Count("OnJump"), 0) << "jumping switched off";
    EXPECT_TRUE(m.grounded);
    EXPECT_GT(m.movement.velocity.z, 2.9f) << "walking still works";
}

TEST_F(MotorTest, WithoutACharacterControllerItSaysSoAndHoldsStill)
{
    GameObject& o = h.Create("Legless");
    o.transform().SetPosition(Vec3(0, 5, 0));
    auto& m = o.AddComponent<CharacterMotor>();
    m.inputMoveDirection = Vec3(0, 0, 1);
    m.inputJump = true;
    Steps(10);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "CharacterMotor on 'Legless': no CharacterController"), 1);
    EXPECT_EQ(o.transform().position(), Vec3(0, 5, 0));
}

// --- Moving platforms --------------------------------------------------------------------------

struct PlatformTest : MotorTest
{
    /// A 6 × 6 platform at height 1 sliding along +x at `speed` m/s, and a body standing on it.
    CharacterMotor& Rider(Mode mode, float speed, GameObject*& platform)
    {
        Ground(200.0f);
        platform = &Platform("Platform", Vec3(0, 1, 0), Vec3(6, 0.4f, 6),
                             [speed](float t) { return Vec3(speed * t, 0.8f, 0); });
        return Body(Vec3(0, 1, 0), [mode](CharacterMotor& m) { m.movingPlatform.movementTransfer = mode; });
    }
};

TEST_F(PlatformTest, EachTransferModeCarriesThePlatformsMotionIntoTheJumpAsItSays)
{
    struct Case
    {
        Mode mode;
        float takeOffX;     // body velocity x just after leaving
        float halfSecondX;  // and half a second later, in the air
        bool carriedInAir;  // moves with the platform while airborne
    } const cases[] = {
        {Mode::None, 0.0f, 0.0f, false},
        {Mode::InitTransfer, 2.0f, 0.0f, false},
        {Mode::PermaTransfer, 2.0f, 2.0f, false},
        {Mode::PermaLocked, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* platform = nullptr;
        CharacterMotor& m = Rider(c.mode, 2.0f, platform);
        Steps(100); // two seconds of riding
        ASSERT_TRUE(m.grounded);
        EXPECT_NEAR(m.transform().position().x - platform->transform().position().x, 0.0f, 0.05f) << "rode along";
        EXPECT_NEAR(m.movingPlatform.platformVelocity.x, 2.0f, 1e-3f);
        EXPECT_EQ(m.movingPlatform.activePlatform.get(), &platform->transform());

        m.inputJump = true;
        Steps(1);
        m.inputJump = false;
        EXPECT_FALSE(m.grounded);
        EXPECT_NEAR(m.movement.velocity.x, c.takeOffX, 0.05f) << "in the take-off step";
        const float bodyX = m.transform().position().x, platformX = platform->transform().position().x;
        Steps(25);
        ASSERT_FALSE(m.grounded) << "still in the air";
        EXPECT_NEAR(m.movement.velocity.x, c.halfSecondX, 0.05f);
        const float bodyMoved = m.transform().position().x - bodyX;
        const float platformMoved = platform->transform().position().x - platformX;
        if (c.carriedInAir)
            EXPECT_NEAR(bodyMoved, platformMoved, 0.05f);
        else if (c.halfSecondX > 0.0f)
            EXPECT_NEAR(bodyMoved, 1.0f, 0.06f) << "kept the platform's speed";
        else
            EXPECT_LT(bodyMoved, c.takeOffX > 0.0f ? 0.3f : 0.01f) << "air control took the speed away";
        scene().DestroyImmediate(platform);
        scene().DestroyImmediate(&m.gameObject());
        scene().DestroyImmediate(scene().Find("Ground"));
    }
}

TEST_F(PlatformTest, RidesUpAndDownAndTurnsWithAPlatform)
{
    Ground(200.0f);
    // Up and down by 2 m every 4 s, and turning 45 degrees per second.
    GameObject& lift = Platform("Lift", Vec3(0, 1, 0), Vec3(6, 0.4f, 6),
                                [](float t) { return Vec3(0, 0.8f + 1.0f - std::cos(t * 1.5707963f), 0); },
                                [](float t) { return 45.0f * t; });
    CharacterMotor& m = Body(Vec3(1.5f, 1, 0));
    float worstGap = 0.0f;
    for (int i = 0; i < 100; ++i)
    {
        Steps(1);
        const float feet = m.transform().position().y - standHeight;
        const float top = lift.transform().position().y + 0.2f;
        worstGap = std::max(worstGap, std::abs(feet - top));
    }
    EXPECT_TRUE(m.grounded);
    EXPECT_LT(worstGap, 0.06f) << "the feet stay on the platform going up and down";
    EXPECT_EQ(Heard(m).Count("OnFall"), 0);
    // Two seconds at 45 degrees per second: a quarter turn, about the platform's centre.
    EXPECT_NEAR(math::DeltaAngle(m.transform().eulerAngles().y, 90.0f), 0.0f, 1.0f);
    const Vec3 local = lift.transform().InverseTransformPoint(m.transform().position());
    EXPECT_NEAR(local.x, 1.5f, 0.05f);
    EXPECT_NEAR(local.z, 0.0f, 0.05f);
}

TEST_F(PlatformTest, LandingTakesTheInheritedPlatformVelocityOutUnlessANewPlatformHoldsTheBody)
{
    // Landing back on the platform it jumped from (not new): the platform velocity comes out of
    // the motor's velocity in the landing step.
    {
        GameObject* platform = nullptr;
        CharacterMotor& m = Rider(Mode::InitTransfer, 2.0f, platform);
        Steps(20);
        m.inputJump = true;
        Steps(1);
        m.inputJump = false;
        long landed = 0;
        for (int i = 0; i < 100 && !landed; ++i)
        {
            Steps(1);
            if (Heard(m).Count("OnLand"))
                landed = i;
        }
        ASSERT_TRUE(landed);
        EXPECT_EQ(m.movingPlatform.activePlatform.get(), &platform->transform());
        EXPECT_NEAR(m.movement.velocity.x, -2.0f, 0.05f) << "its velocity on the platform, not the world's";
        scene().DestroyImmediate(platform);
        scene().DestroyImmediate(&m.gameObject());
        scene().DestroyImmediate(scene().Find("Ground"));
    }
    // Jumping from a platform sliding along z onto new ground beside it that holds the body for
    // two steps: nothing is taken out (taking it out at once would push the body back at -2 m/s).
    {
        Ground(200.0f);
        GameObject& platform = Platform("Platform", Vec3(0, 1, 0), Vec3(6, 0.4f, 6),
                                        [](float t) { return Vec3(0, 0.8f, 2.0f * t); });
        GameObject& far = StaticBox("Far", Vec3(8, 0.5f, 0), Vec3(9, 1, 60)); // top at 1, from x = 3.5
        CharacterMotor& m = Body(Vec3(2, 1, 0), [](CharacterMotor& b) {
            b.movingPlatform.movementTransfer = Mode::InitTransfer;
        });
        Steps(20);
        ASSERT_EQ(m.movingPlatform.activePlatform.get(), &platform.transform());
        m.inputJump = true;
        Steps(1);
        m.inputJump = false;
        float lowestZ = 100.0f;
        for (int i = 0; i < 80; ++i)
        {
            m.inputMoveDirection = Vec3(1, 0, 0);
            Steps(1);
            if (Heard(m).Count("OnLand"))
                lowestZ = std::min(lowestZ, m.movement.velocity.z);
        }
        ASSERT_EQ(Heard(m).Count("OnLand"), 1);
        EXPECT_EQ(m.movingPlatform.activePlatform.get(), &far.transform());
        EXPECT_GT(lowestZ, -0.05f) << "no platform velocity was taken out after the landing";
    }
}
} // namespace
} // namespace ft
