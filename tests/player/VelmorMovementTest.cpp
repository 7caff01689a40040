// The player's body on a headless physics scene, driven through the real frame loop: speeds,
// stamina, jumps, crouching, steps, slopes, and what holds the body still.
#include "PlayerFixture.h"

#include "engine/core/Log.h"

namespace ft
{
namespace
{
/// A slab whose top face runs through `touch` with its normal `degrees` away from straight up,
/// tilted about the z axis (so it leans over the +x side of a body at the origin).
void SideFace(PlayerTest& t, const std::string& name, const Vec3& touch, float degrees)
{
    // The box is placed by its centre, so the centre is moved back along the normal by 0.1, half
    // the thickness of 0.2. That leaves the top face running through the given point.
    const Quat tilt = math::FromEuler(Vec3(0, 0, degrees));
    t.StaticBox(name, touch - tilt * math::up * 0.1f, Vec3(4, 0.2f, 60), Vec3(0, 0, degrees));
}

Vec3 FaceNormal(float degrees) { return math::FromEuler(Vec3(0, 0, degrees)) * math::up; }
} // namespace

TEST_F(PlayerTest, WalkingForwardOnLevelGroundIsFourFifthsOfWalkSpeedAndFullBesideASteepFace)
{
    struct Case
    {
        const char* name;
        float faceDegrees; // 0: no face
        float speed;
        bool verticalFrozen;
    } const cases[] = {
        {"level ground: 4 x 0.8", 0.0f, 3.2f, false},
        {"feet on the ground, lower cap against a 75 degree face", 75.0f, 4.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ground();
        // The lower cap is a sphere of radius 0.5 centred at height 0.5. Going 0.5 from that
        // centre against the normal finds the point where the face just touches it, about (0.48,
        // 0.37, 0) for 75 degrees.
        if (c.faceDegrees > 0.0f)
            SideFace(*this, "Face", Vec3(0, 0.5f, 0) - FaceNormal(c.faceDegrees) * 0.5f, c.faceDegrees);
        Velmor& v = Player();
        Axis("Vertical", 1.0f);
        // Brings the body up to speed first, because the measurement that follows is an average
        // over 50 steps and a slow start would pull it down.
        Steps(20);
        EXPECT_NEAR(PlanarSpeedOver(v.transform(), 50), c.speed, 0.01f);
        EXPECT_NEAR(v.transform().position().y, 1.0f, 0.01f);
        EXPECT_EQ(v.fps_Rigidbody->HasConstraint(RigidBody::Constraints::FreezePositionY), c.verticalFrozen);
        EXPECT_TRUE(v.fps_Rigidbody->HasConstraint(RigidBody::Constraints::FreezeRotation));
        EXPECT_NEAR(v.transform().position().x, 0.0f, 0.01f) << "walked straight";
        ReleaseAxis("Vertical");
        Steps(1);
        // Looked up by name, since the first case has no face and that name then finds nothing.
        // All must go before the next case creates objects with the same names.
        for (const char* name : {"Ground", "Face", "Player"})
            if (GameObject* o = scene().Find(name))
                scene().DestroyImmediate(o);
    }
}

TEST_F(PlayerTest, StrafingUsesTheWalkSpeedAndDiagonalInputIsNormalised)
{
    Ground();
    Velmor& v = Player();
    Axis("Vertical", 1.0f);
    Axis("Horizontal", 1.0f);
    Steps(20);
    // (1, 1) becomes (0.707, 0.707): 0.8 x 4 x 0.707 on each axis.
    const Vec3 a = v.transform().position();
    // 50 steps are exactly one second, so the metres covered on each axis can be compared directly
    // with a speed. 3.2 x 0.70711 is about 2.26 on each, and 3.2 along the diagonal.
    Steps(50);
    const Vec3 d = v.transform().position() - a;
    EXPECT_NEAR(d.x, 3.2f * 0.70711f, 0.01f);
    EXPECT_NEAR(d.z, 3.2f * 0.70711f, 0.01f);
}

TEST_F(PlayerTest, SprintDrainsAFullBarInFiveSecondsAndRestRefillsFivePerSecond)
{
    // The sprints and walks below add up to roughly 85 m in one direction, so the ground has to
    // reach at least that far.
    Ground(400.0f);
    Velmor& v = Player();
    Steps(2);
    ASSERT_FLOAT_EQ(v.staminaInternal, 50.0f);
    Axis("Vertical", 1.0f);
    Key(KeyCode::LeftShift, true);
    Steps(10);
    EXPECT_NEAR(PlanarSpeedOver(v.transform(), 25), 8.0f * 0.8f, 0.01f) << "sprint speed on level ground";

    // 10 per second while sprinting: the full 50 lasts five seconds.
    const float before = v.staminaInternal;
    Steps(50);
    EXPECT_NEAR(before - v.staminaInternal, 10.0f, 0.01f);
    // Count the steps from full to empty by starting again from a full bar.
    v.staminaInternal = 50.0f;
    int sprintSteps = 0;
    // The step limit ends the loop if the stamina fails to run out, so the test then fails on the
    // count instead of hanging.
    while (v.staminaInternal > 0.0f && sprintSteps < 1000)
    {
        Steps(1);
        ++sprintSteps;
    }
    // 50 at 10 per second is 5 s, or 250 steps. One step of slack covers rounding in the repeated
    // subtraction.
    EXPECT_NEAR(sprintSteps, 250, 1) << "5 s of 0.02 s steps";

    // Resting (sprint key up, still walking) refills 5 per second.
    Key(KeyCode::LeftShift, false);
    // One step for the released key to take effect, so the refill is measured from a bar that has
    // stopped draining.
    Steps(1);
    const float low = v.staminaInternal;
    Steps(50);
    EXPECT_NEAR(v.staminaInternal - low, 5.0f, 0.01f);
    EXPECT_NEAR(PlanarSpeedOver(v.transform(), 10), 3.2f, 0.01f) << "walking again";
    // About 44 are still missing here, which takes 8.8 s. The 12 s given go past that, so the
    // check also covers the cap at the maximum.
    Steps(600);
    EXPECT_FLOAT_EQ(v.staminaInternal, 50.0f) << "refilled and held at the maximum";
}

TEST_F(PlayerTest, JumpAddsFullPowerFromRestAndAThirdWhileAlreadyRising)
{
    struct Case
    {
        const char* name;
        float liftSpeed;
        float added;
    } const cases[] = {
        {"standing on still ground", 0.0f, 5.0f},
        {"carried up by a lift at 1 m/s", 1.0f, 5.0f / 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The box is 1 high and centred at -0.5, so its top is at height 0, where the player
        // expects to stand.
        GameObject& lift = StaticBox("Lift", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
        auto& liftBody = lift.AddComponent<RigidBody>();
        liftBody.isKinematic = true;
        // Moves the body through physics by speed times step, so whoever stands on it is carried
        // along. The body is captured by reference, which holds because it and this driver belong
        // to the same object and are destroyed together.
        lift.AddComponent<FixedDriver>().step = [&liftBody, c](float dt) {
            liftBody.MovePosition(liftBody.position() + Vec3(0, c.liftSpeed * dt, 0));
        };
        Velmor& v = Player();
        Steps(25);
        ASSERT_TRUE(v.IsGrounded());
        // The upward speed before the jump is the baseline, so that on the lift only what the jump
        // adds is measured and not the 1 m/s of the ride.
        const float riding = v.fps_Rigidbody->velocity().y;
        EXPECT_NEAR(riding, c.liftSpeed, 0.01f);
        Key(KeyCode::Space, true);
        float peak = riding;
        // The key takes effect somewhere within these steps and gravity slows the body right
        // after, so the peak is collected rather than read at a fixed step.
        for (int i = 0; i < 5; ++i)
        {
            Steps(1);
            peak = std::max(peak, v.fps_Rigidbody->velocity().y);
        }
        const float gravityStep = 9.81f * 0.02f; // the physics step after the jump
        // One step of gravity takes off 0.196 m/s, so the gain seen is about 4.80 from rest and
        // 1.47 on the lift.
        EXPECT_NEAR(peak - riding, c.added - gravityStep, 0.01f);
        EXPECT_FALSE(v.IsGrounded());
        Key(KeyCode::Space, false);
        Steps(1);
        scene().DestroyImmediate(&lift);
        scene().DestroyImmediate(&v.gameObject());
    }
}

TEST_F(PlayerTest, HoldingJumpGivesOnePushPerTakeOff)
{
    struct Case
    {
        const char* name;
        bool canHoldJump;
        float maxSlopeAngle;
        // With the button held the upper limit of 100 is no real bound, as only repetition matters
        // there. When a press is needed, both limits are 1, so a missing jump fails as well as a
        // second one.
        int minTakeOffs, maxTakeOffs;
    } const cases[] = {
        {"hold to jump: again on every landing", true, 55.0f, 3, 100},
        {"hold to jump, slope handling off", true, 0.0f, 3, 100},
        {"press to jump: once per press", false, 55.0f, 1, 1},
    };
    Ground();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Velmor& v = Player(Vec3(0.0f), [&](Velmor& p) {
            p.canHoldJump = c.canHoldJump;
            p.advanced.maxSlopeAngle = c.maxSlopeAngle;
        });
        Steps(25);
        ASSERT_TRUE(v.IsGrounded());
        Key(KeyCode::Space, true);
        std::vector<float> peaks; // the highest upward speed of each flight
        bool rising = false;
        // A flight at 5 m/s lasts about 1.02 s, so 4 s of holding has room for three full flights
        // and the start of another.
        for (int i = 0; i < 200; ++i) // 4 s held
        {
            Steps(1);
            const float vy = v.fps_Rigidbody->velocity().y;
            // A take-off is the moment the upward speed passes 1 m/s from below, which opens a new
            // entry. The speed must drop to 1 or less again before another can be counted, so a
            // single flight gives one entry.
            if (!rising && vy > 1.0f)
                peaks.push_back(vy);
            rising = vy > 1.0f;
            // Keeps raising the entry of the current flight. A second push on the way up would
            // therefore not add an entry but show as a peak that is too high.
            if (rising)
                peaks.back() = std::max(peaks.back(), vy);
        }
        Key(KeyCode::Space, false);
        EXPECT_GE(static_cast<int>(peaks.size()), c.minTakeOffs);
        EXPECT_LE(static_cast<int>(peaks.size()), c.maxTakeOffs);
        for (float peak : peaks) // one push of 5 m/s, less one step of gravity; a second push shows as 6+
            EXPECT_NEAR(peak, 5.0f - 9.81f * 0.02f, 0.02f);
        // 1.2 s is longer than a whole flight, so a jump still under way when the button was
        // released has come down before the player is removed.
        Steps(60);
        scene().DestroyImmediate(&v.gameObject());
    }
}

TEST_F(PlayerTest, CrouchShrinksTheCapsuleToTwoThirdsAndBlocksJumpingUntilStandingUp)
{
    Ground();
    Velmor& v = Player();
    auto& capsule = *v.GetComponent<CapsuleCollider>();
    Steps(5);
    EXPECT_FLOAT_EQ(capsule.radius, 0.5f) << "a quarter of the height, set on start";
    Key(KeyCode::LeftControl, true);
    Steps(3); // the key is read by the frame update, after that frame's physics step
    // Three steps but only two shrink the capsule, because the key is seen after the first physics
    // step: 2 - 2 x 0.1 = 1.8.
    EXPECT_NEAR(capsule.height, 2.0f - 2 * 5.0f * 0.02f, 1e-4f) << "at 5 m/s";
    Steps(30);
    // The way from 2 to 1.333 at 5 m/s takes about 0.13 s, or 7 steps. 30 steps are plenty, and
    // they show that the height stops at its target.
    EXPECT_NEAR(capsule.height, 2.0f / 1.5f, 1e-4f);
    EXPECT_TRUE(v.isCrouching);

    // The default crouch jump multiplier is 0: no jump, but the request stays latched.
    Key(KeyCode::Space, true);
    float peak = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        Steps(1);
        peak = std::max(peak, v.fps_Rigidbody->velocity().y);
    }
    EXPECT_LT(peak, 0.5f) << "no jump while crouched";
    // Only the crouch key is let go. The jump button is not pressed afresh, so the jump that
    // follows can only come from the earlier request.
    Key(KeyCode::LeftControl, false); // jump button still held
    for (int i = 0; i < 10; ++i)
    {
        Steps(1);
        peak = std::max(peak, v.fps_Rigidbody->velocity().y);
    }
    EXPECT_GT(peak, 4.0f) << "the latched request jumps once standing";
    Steps(40);
    EXPECT_NEAR(capsule.height, 2.0f, 1e-4f);
}

TEST_F(PlayerTest, WalksUpAStepLowerThanMaxStepHeightAndStopsAtAHigherOne)
{
    struct Case
    {
        float height;
        bool climbs;
    } const cases[] = {{0.15f, true}, {0.3f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        GameObject& ground = Ground();
        GameObject& step = StaticBox("Step", Vec3(0, c.height * 0.5f, 8), Vec3(10, c.height, 10)); // face at z = 3
        Velmor& v = Player();
        Axis("Vertical", 1.0f);
        bool lifted = false;
        for (int i = 0; i < 100; ++i)
        {
            Steps(1);
            // Collected over all the steps, because the flag is cleared when the body touches down
            // and would be missed by a look at the end.
            lifted |= v.advanced.stairMiniHop;
        }
        // The blocked case can be worked out: for a step of 0.3 the cap's centre is 0.2 above the
        // edge, so it stops sqrt(0.25 - 0.04) = 0.458 short of the face, at z = 2.54.
        const Vec3 p = v.transform().position();
        EXPECT_EQ(lifted, c.climbs);
        if (c.climbs)
        {
            EXPECT_GT(p.z, 5.0f);
            EXPECT_NEAR(p.y, 1.0f + c.height, 0.01f) << "standing on the step";
            EXPECT_FALSE(v.advanced.stairMiniHop) << "cleared on touching down";
        }
        else
        {
            // Held where the lower cap meets the step's edge.
            EXPECT_NEAR(p.z, 3.0f - std::sqrt(0.25f - (0.5f - c.height) * (0.5f - c.height)), 0.01f);
            EXPECT_NEAR(p.y, 1.0f, 0.01f);
        }
        ReleaseAxis("Vertical");
        Steps(1);
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(&step);
        scene().DestroyImmediate(&v.gameObject());
    }
}

TEST(VelmorSlopeCurve, FullOnLevelHalfAtThirtyFiveNoneFromSeventyToTheWallShearFullOnWalls)
{
    // With a walkable limit of 55 the speed reaches zero at 70, and half of that angle, 35, gives
    // half speed. Downhill angles keep full speed. Past 89 the factor rises again: half at 89.05
    // and full at 90.
    struct Case
    {
        float angle;
        float factor;
    } const cases[] = {
        {0.0f, 1.0f},   {35.0f, 0.5f}, {70.0f, 0.0f},  {75.0f, 0.0f}, {80.0f, 0.0f},
        {89.0f, 0.0f},  {89.05f, 0.5f}, {90.0f, 1.0f}, {-20.0f, 1.0f}, {120.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(Velmor::SlopeSpeedCurve(c.angle, 55.0f, 89.0f), c.factor, 1e-3f);
    }
    // The curve follows the settings: walkable up to 30 degrees means no speed from 45.
    EXPECT_NEAR(Velmor::SlopeSpeedCurve(45.0f, 30.0f, 89.0f), 0.0f, 1e-4f);
    // Half of the 45 degrees at which this setting reaches zero, just as 35 is half of 70 above.
    EXPECT_NEAR(Velmor::SlopeSpeedCurve(22.5f, 30.0f, 89.0f), 0.5f, 1e-3f);
}

TEST_F(PlayerTest, OnARampTheTrackedSlopeClimbsAtMostFiveDegreesPerEvaluation)
{
    Ground();
    const float degrees = 35.0f;
    const Quat tilt = math::FromEuler(Vec3(-degrees, 0, 0)); // rises toward +z from z = 2
    // The top face starts at z = 2 on the ground: from there the centre lies half the length, 5,
    // up the slope and half the thickness, 0.1, below the face.
    StaticBox("Ramp", Vec3(0, 0, 2) + tilt * math::forward * 5.0f - tilt * math::up * 0.1f, Vec3(10, 0.2f, 10),
              Vec3(-degrees, 0, 0));
    Velmor& v = Player();
    Axis("Vertical", 1.0f);
    float previous = 0.0f;
    bool reached = false, climbing = false;
    for (int i = 0; i < 60; ++i)
    {
        Steps(1);
        const float now = v.advanced.lastKnownSlopeAngle;
        const float rise = now - previous;
        // A step evaluates the slope once or twice, each time by 5 degrees at most; the first
        // rise has one evaluation only (the second needs the slope already past 5 degrees).
        if (!climbing && rise > 1e-3f)
        {
            EXPECT_NEAR(rise, 5.0f, 1e-3f) << "the first evaluation on the ramp";
            climbing = true;
        }
        // On the target the size of the change is not checked against whole steps, so the last
        // rise may be a partial one.
        const bool onTarget = std::fabs(now - degrees) < 1e-3f;
        // A rise of 0, 5 or 10 stands for no evaluation that moved the angle, one, or two. A
        // falling angle fits none of these and fails unless it lands on the target.
        const bool wholeSteps =
            std::fabs(rise) < 1e-3f || std::fabs(rise - 5.0f) < 1e-3f || std::fabs(rise - 10.0f) < 1e-3f;
        EXPECT_TRUE(onTarget || wholeSteps) << "rise " << rise << ": whole steps of 5 degrees";
        EXPECT_LE(rise, 10.0f + 1e-3f);
        previous = now;
        reached |= onTarget;
    }
    EXPECT_TRUE(climbing);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(v.advanced.isTouchingWalkable || v.IsGrounded());
    // The centre is at 1.0 on level ground, so this asks for at least 0.2 m of climb.
    EXPECT_GT(v.transform().position().y, 1.2f) << "walked up the ramp";
}

TEST_F(PlayerTest, PauseAndTheMovementSwitchesHoldTheBodyStill)
{
    struct Case
    {
        const char* name;
        // Both callbacks get the player and the harness, as one case acts on the clock and the
        // others on the player. The controller pause uses the same call to hold and to release.
        std::function<void(Velmor&, SceneHarness&)> hold;
        std::function<void(Velmor&, SceneHarness&)> release;
    } const cases[] = {
        {"time scale 0", [](Velmor&, SceneHarness& harness) { harness.engine.time.timeScale = 0.0f; },
         [](Velmor&, SceneHarness& harness) { harness.engine.time.timeScale = 1.0f; }},
        {"playerCanMove off", [](Velmor& v, SceneHarness&) { v.playerCanMove = false; },
         [](Velmor& v, SceneHarness&) { v.playerCanMove = true; }},
        {"controller pause", [](Velmor& v, SceneHarness&) { v.ControllerPause(); },
         [](Velmor& v, SceneHarness&) { v.ControllerPause(); }},
    };
    Ground(400.0f);
    Velmor& v = Player();
    Axis("Vertical", 1.0f);
    Steps(10);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.hold(v, h);
        // One step lets the hold take effect before the position is noted, so movement still under
        // way is not counted against it.
        Steps(1);
        const Vec3 held = v.transform().position();
        Steps(50);
        EXPECT_NEAR(glm::distance(v.transform().position(), held), 0.0f, 1e-3f);
        c.release(v, h);
        // The average includes the start from standstill, hence a tolerance of 0.2 instead of the
        // 0.01 used at a steady walk.
        EXPECT_NEAR(PlanarSpeedOver(v.transform(), 20), 3.2f, 0.2f) << "moves again once released";
    }
}

TEST_F(PlayerTest, WithoutTouchControlsItSaysSoOnceAndUsesTheAxes)
{
    Ground();
    Velmor& v = Player();
    // Several steps, so that a message written on each frame would be counted more than once and
    // fail the check for exactly one.
    Steps(3);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "Velmor: no touch controls"), 1);
    Axis("Horizontal", -1.0f);
    Steps(5);
    EXPECT_FLOAT_EQ(v.horizontalInput, -1.0f);
    EXPECT_LT(v.fps_Rigidbody->velocity().x, -3.0f) << "strafing left";
}
} // namespace ft
