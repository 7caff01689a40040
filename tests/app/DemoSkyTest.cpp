// The demo's sky as the level file builds it: the patrol drone flies its route at its height and
// calls the guards when it sees the player, the enemy ship cruises on thrust, and the crosshair is
// drawn in the middle of the screen.
#include "harness/SceneHarness.h"

#include "ai/behaviours/FlightNavigator.h"
#include "ai/behaviours/HelpState.h"
#include "ai/core/Novras.h"
#include "engine/gui/Gui.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Crosshairs.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Loads the demo level once for each test and checks what moves and draws above the ground,
// through the scene and the GUI's record of drawn textures. SetUp fills the engine from the level
// file and fixes the frame length, so the tests can count frames as seconds. Each test then looks
// objects up by name or tag, steps frames, and reads positions, agent states or drawn rectangles
// back. Nothing may be looked up before the load has succeeded.
struct DemoSkyTest : ::testing::Test
{
    SceneHarness h;

    void SetUp() override
    {
        std::vector<LoadProblem> problems;
        ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
        // Load may return true and still list problems, so each one is added as its own failure
        // and a broken level shows them all in one run.
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        h.frameDt = 1.0 / 60.0;
    }
    GameObject& Object(const char* name) { return h.Find(name); }
};

TEST_F(DemoSkyTest, TheDroneFliesItsRouteAndTheShipCruisesOnThrust)
{
    GameObject& drone = Object("Drone");
    GameObject& ship = Object("EnemyShip");
    const Vec3 droneStart = drone.transform().position();
    const Vec3 shipStart = ship.transform().position();
    float droneTravel = 0.0f;
    Vec3 last = droneStart;
    // At 1/60 s a frame this is 20 seconds of flight, with the limits checked on each frame so
    // that a brief stray is caught too.
    for (int i = 0; i < 20 * 60; ++i)
    {
        h.StepFrames(1);
        const Vec3 at = drone.transform().position();
        // Travel is summed frame by frame because a route that turns back could end near its
        // start, where the plain distance would say little.
        droneTravel += math::Distance(at, last);
        last = at;
        ASSERT_NEAR(at.y, 12.0f, 1e-3f) << "the drone keeps to its height, frame " << i;
        ASSERT_LE(std::abs(at.x), 14.0f + 1e-3f);
        ASSERT_TRUE(at.z >= -6.0f - 1e-3f && at.z <= 14.0f + 1e-3f) << "and to its route";
    }
    // 3.5 units a second for 20 seconds is 70, and four fifths of that is 56, which leaves room
    // for turns and stops.
    EXPECT_GT(droneTravel, 3.5f * 20.0f * 0.8f) << "flying most of the time at its speed";
    EXPECT_GT(math::Distance(ship.transform().position(), shipStart), 20.0f);
    EXPECT_NEAR(ship.transform().position().y, 38.0f, 3.0f) << "the ship stays up: no gravity, level flight";
    EXPECT_GT(math::Magnitude(ship.GetComponent<RigidBody>()->velocity()), 2.0f);
}

TEST_F(DemoSkyTest, TheDroneCallsTheGuardsWhenThePlayerIsUnderItsEye)
{
    GameObject& drone = Object("Drone");
    GameObject& player = *h.scene().FindWithTag("Player");
    Novras& eye = *drone.GetComponent<Novras>();
    h.StepFrames(2);
    bool called = false;
    for (int i = 0; i < 10 * 60 && !called; ++i)
    {
        // Keep the player on the ground a few metres ahead of the drone.
        Vec3 ahead = drone.transform().position() + drone.transform().forward() * 6.0f;
        // Placed again each frame because the drone moves on; only x and z follow it, while the
        // height stays at 1.1.
        player.transform().SetPosition({ahead.x, 1.1f, ahead.z});
        h.StepFrames(1);
        // An agent may have no current state yet, so the pointer is tested before its name is
        // read.
        called = eye.currentState() && eye.currentState()->name == "Call For Help";
    }
    ASSERT_TRUE(called) << "the drone saw the player";
    int helping = 0;
    // The cast gives null for another kind of state and for no state at all, so only agents in a
    // HelpState are counted.
    for (Novras* agent : h.scene().FindObjectsOfType<Novras>())
        if (dynamic_cast<HelpState*>(agent->currentState()))
            ++helping;
    EXPECT_GT(helping, 0) << "guards on patrol within reach answer the call";
}

TEST_F(DemoSkyTest, TheCrosshairIsDrawnInTheMiddleOfTheScreen)
{
    const Gui& gui = Gui::Get(h.engine);
    h.StepFrames(2);
    Crosshairs* crosshairs = Object("HUD").GetComponent<Crosshairs>();
    ASSERT_NE(crosshairs, nullptr);
    ASSERT_TRUE(crosshairs->crosshairs) << "the texture asset loads";
    bool drawn = false;
    // The 32 pixel square starts 16 pixels left of and above the centre: on a screen 1280 wide its
    // left edge is at 624.
    for (const Gui::DrawnTexture& t : gui.textures())
        drawn |= t.texture == crosshairs->crosshairs &&
                 t.rect == Rect{Screen::width() * 0.5f - 16.0f, Screen::height() * 0.5f - 16.0f, 32, 32};
    EXPECT_TRUE(drawn);
}
} // namespace
} // namespace ft
