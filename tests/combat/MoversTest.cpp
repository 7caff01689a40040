// The demo movers: a thrust-driven ship steered by its agent's movement requests, a character
// controller falling under gravity, and the crosshair drawn in the middle of the screen.
#include "../ai/core/AiTestKit.h"

#include "ai/core/PatrolState.h"
#include "engine/gui/Gui.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/combat/CharacterMover.h"
#include "game/combat/Crosshairs.h"
#include "game/combat/ExampleSpaceshipNavigation.h"

#include <gtest/gtest.h>

namespace ft::combattest
{
namespace
{
using aitest::AgentBuilder;
using aitest::JournalState;

// A ship 20 units up with gravity switched off, so that its motion comes from thrust, drag or a
// velocity set by the test. Tests add their states and call ship.Finish() before stepping.
struct ShipTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder ship{h, {0, 20, 0}, "Ship"};
    RigidBody& body = ship.agentObject.AddComponent<RigidBody>();
    ExampleSpaceshipNavigation& thrust = ship.agentObject.AddComponent<ExampleSpaceshipNavigation>();

    ShipTest()
    {
        ship.agentObject.AddComponent<BoxCollider>().size = {1, 1, 2};
        body.useGravity = false;
    }
    Vec3 ShipPos() const { return ship.agentObject.transform().position(); }
};

TEST_F(ShipTest, TurnsTowardTheRequestAtTheRequestedRateAndDriftsWithoutThrust)
{
    JournalState& idle = ship.State<JournalState>("Idle");
    ship.fsm.initialState = &idle;
    ship.Finish();
    // The turn expected below is worked out for this frame length.
    h.frameDt = 1.0 / 60.0;
    h.StepFrames(1);
    EXPECT_EQ(ship.agentObject.transform().rotation(), math::identity) << "no request yet: nothing turns";

    // 180 degrees a second closes a sixtieth of the remaining angle each frame at 60 frames a second.
    ship.fsm.MoveAgent(Vec3(10, 20, 0), 0.0f, 180.0f, nullptr);
    h.StepFrames(1);
    // The ship starts facing +z and the request lies along +x, 90 degrees away. One frame closes
    // 180 / 60 = 3 percent-free sixtieths is not meant here: the share closed is 1/60 of the gap,
    // 1.5 degrees, leaving 88.5.
    const float angle = math::Angle(ship.agentObject.transform().forward(), Vec3(1, 0, 0));
    EXPECT_NEAR(angle, 90.0f * (1.0f - 1.0f / 60.0f), 0.01f);

    body.SetVelocity({0, 0, 3});
    const Vec3 from = ShipPos();
    h.StepSeconds(1.0);
    EXPECT_NEAR(body.velocity().z, 3.0f, 1e-3f) << "a requested speed of 0 gives no thrust";
    // At 3 units a second one frame covers 0.05, so the tolerance allows about two frames of
    // difference.
    EXPECT_NEAR(ShipPos().z - from.z, 3.0f, 0.1f) << "the ship drifts on";
}

TEST_F(ShipTest, ThrustCarriesTheShipToItsWaypoint)
{
    GameObject& route = h.Create("Route");
    // The points are visited in name order, so A, straight ahead, is the first goal and B lies off
    // to its side.
    for (const auto& [name, at] : {std::pair{"A", Vec3(0, 20, 30)}, std::pair{"B", Vec3(30, 20, 30)}})
        h.Create(name, &route.transform()).transform().SetPosition(at);
    PatrolState& patrol = ship.State<PatrolState>("Patrol");
    patrol.patrolPointsGroup = &route.transform();
    patrol.movementSpeed = 1.0f;
    patrol.rotationSpeed = 360.0f;
    patrol.pointDistanceThreshold = 3.0f;
    // Drag bleeds off speed, including the sideways part left over after a turn. Without it the
    // ship would keep all the speed it gathered.
    body.drag = 1.0f;
    ship.fsm.initialState = &patrol;
    ship.Finish();

    bool reached = false;
    // The limit of 2560 frames makes a ship that never arrives fail the test instead of looping
    // for ever.
    for (int i = 0; i < 40 * 64 && !reached; ++i)
    {
        h.StepFrames(1);
        // Checked after every frame, since the patrol heads for B once A is reached and the ship
        // may leave the range again. The radius equals the patrol's own threshold.
        reached = math::Distance(ShipPos(), Vec3(0, 20, 30)) < 3.0f;
    }
    EXPECT_TRUE(reached) << "ended at " << ShipPos().x << "," << ShipPos().y << "," << ShipPos().z;
    // Forward has length 1, so the dot product is the speed along the nose. A ship merely sliding
    // sideways would give about 0.
    EXPECT_GT(glm::dot(body.velocity(), ship.agentObject.transform().forward()), 0.5f) << "pushed along its nose";
}

TEST_F(ShipTest, TheAgentOutlivesItsSteeringSafely)
{
    JournalState& idle = ship.State<JournalState>("Idle");
    ship.fsm.initialState = &idle;
    ship.Finish();
    h.StepFrames(1);
    // Makes sure a handler is registered at first. Otherwise the check after the destruction would
    // pass without proving anything.
    ASSERT_FALSE(ship.fsm.externalMove.Empty());
    // The fixture's thrust reference is dead from here on and must not be used again.
    h.scene().DestroyImmediate(&thrust);
    EXPECT_TRUE(ship.fsm.externalMove.Empty()) << "the handler goes with the component";
    ship.fsm.MoveAgent(Vec3(10, 20, 0), 1.0f, 180.0f, nullptr); // reaches nobody
    h.StepFrames(2);
}

TEST(CharacterMoverTest, FallsUnderGravityAndKeepsGatheringSpeedOnTheGround)
{
    SceneHarness h;
    h.frameDt = 1.0 / 60.0;
    GameObject& floor = h.Create("Floor");
    // The box is 1 high and centred at -0.5, which puts the floor's surface at y = 0.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    GameObject& body = h.Create("Body");
    body.transform().SetPosition({0, 40, 0});
    body.AddComponent<CharacterController>();
    CharacterMover& mover = body.AddComponent<CharacterMover>();
    Physics::World(h.scene()).SyncTransforms();

    // Together with the next line this makes 30 frames, half a second: 20 * 0.5 = 10 units a
    // second downward. If the first frame did not fall, the speed would be short by a third of a
    // unit and miss the tolerance.
    h.StepFrames(1); // the first frame already falls
    h.StepFrames(29);
    EXPECT_NEAR(mover.Velocity().y, -10.0f, 0.01f) << "gravity 20 for half a second";
    EXPECT_LT(body.transform().position().y, 40.0f - 2.0f);

    // The drop of 40 units takes about 2 seconds at gravity 20, so after 3.5 seconds in all the
    // body has landed.
    h.StepSeconds(3.0);
    const float restingY = body.transform().position().y;
    EXPECT_LT(restingY, 2.0f) << "on the floor";
    const float speedBefore = mover.Velocity().y;
    h.StepSeconds(0.5);
    EXPECT_NEAR(body.transform().position().y, restingY, 0.01f) << "the floor stops it";
    // Landing does not reset the stored velocity: another half second adds 20 * 0.5 = 10 although
    // the position stands still. Clearing the speed on the ground would change this tested
    // behaviour.
    EXPECT_NEAR(mover.Velocity().y, speedBefore - 10.0f, 0.01f) << "while the stored speed keeps growing";
}

// The mover on Legs has no controller of its own and moves its parent's, so Body falls. Lone has
// none on itself and no parent to ask.
TEST(CharacterMoverTest, TakesTheControllerOfAParentAndReportsAMissingOne)
{
    SceneHarness h;
    GameObject& body = h.Create("Body");
    body.transform().SetPosition({0, 10, 0});
    body.AddComponent<CharacterController>();
    GameObject& child = h.Create("Legs", &body.transform());
    child.AddComponent<CharacterMover>();
    GameObject& lone = h.Create("Lone");
    lone.AddComponent<CharacterMover>();
    h.ExpectError("CharacterMover on 'Lone': no CharacterController");
    h.StepSeconds(0.5);
    // Half a second at gravity 20 is a fall of about 2.5 units, well past the 1 required.
    EXPECT_LT(body.transform().position().y, 10.0f - 1.0f) << "the parent's controller falls";
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Lone"), 1) << "reported once, not every frame";
}

TEST(CrosshairsTest, DrawsTheTextureCentredAndFollowsTheScreenSize)
{
    SceneHarness h;
    const Gui& gui = Gui::Get(h.engine);
    GameObject& hud = h.Create("HUD");
    Crosshairs& crosshairs = hud.AddComponent<Crosshairs>();
    crosshairs.crosshairs = std::make_shared<Texture2D>(8, 8);
    // The expected corner is half of what the 32 unit square leaves free: (1920 - 32) / 2 = 944
    // and (1080 - 32) / 2 = 524. Odd sizes keep their half, as (1281 - 32) / 2 = 624.5 shows, so
    // rounding to whole pixels would fail. The square is larger than the 8 by 8 texture and stays
    // 32 at each of these screen sizes.
    struct Case
    {
        int width, height;
        Rect expected;
    } const cases[] = {
        {1920, 1080, {944, 524, 32, 32}},
        {1080, 1920, {524, 944, 32, 32}},
        {1281, 721, {624.5f, 344.5f, 32, 32}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        Screen::SetSize(c.width, c.height);
        h.StepFrames(1);
        EXPECT_EQ(crosshairs.DrawRect(), c.expected);
        const auto& drawn = gui.textures();
        // Exactly one entry on each pass means the list holds the latest frame's drawing and does
        // not pile up over the loop.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].rect, c.expected);
        EXPECT_EQ(drawn[0].texture, crosshairs.crosshairs);
    }
    // The screen size is static state shared with other tests, so the defaults are put back.
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}
} // namespace
} // namespace ft::combattest
