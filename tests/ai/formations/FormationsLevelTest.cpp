// The commander level as the game loads it, played with the mouse and then by touch: a box picks
// four of the eight units, a right click sends them to a 2 x 2 grid on the ground, a tap on the
// player's body sends the same four after it. The overview camera pans on a right-button drag,
// zooms on the wheel and dollies on the keys; a marker over each unit keeps facing it.
#include "harness/SceneHarness.h"

#include "ai/behaviours/FormationMouseSender.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "presentation/billboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ft
{
namespace
{
struct FormationsLevelTest : ::testing::Test
{
    SceneHarness h;
    ScriptedInput* script = nullptr;

    void SetUp() override
    {
        std::vector<LoadProblem> problems;
        ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/formations.json", problems));
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        auto s = std::make_unique<ScriptedInput>();
        script = s.get();
        Input::Get(h.engine).SetSource(std::move(s));
        h.StepFrames(2);
    }
    void TearDown() override
    {
        Layers::ResetToDefaults();
        billboard::cam = nullptr; // shared by every billboard: the next level finds its own camera
    }
    Vec2 ScreenAt(const Vec3& world) { return Vec2(Camera::Main(h.scene())->WorldToScreenPoint(world)); }
    Vec3 Pos(const char* unit) { return h.Find(unit).transform().position(); }
    Novras& Agent(const char* unit) { return *h.Find(unit).GetComponent<Novras>(); }
};

TEST_F(FormationsLevelTest, AMouseBoxAndRightClickFormAGridAndATapOnThePlayerSendsThemAfterIt)
{
    long f = script->frame();
    script->MouseMove(f, ScreenAt({-11, 0, -3}), {0, 0}).MouseButton(f + 1, 0, true);
    script->MouseMove(f + 8, ScreenAt({-6.5f, 0, 1.5f}), {0, 0}).MouseButton(f + 9, 0, false);
    h.StepFrames(12);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Total units: 8 - Selected: 4"));

    f = script->frame();
    script->MouseMove(f, ScreenAt({4, 0, -6}), {0, 0}).MouseButton(f + 1, 1, true).MouseButton(f + 2, 1, false);
    h.StepSeconds(8.0);
    const char* moved[] = {"Unit1", "Unit2", "Unit5", "Unit6"};
    const Vec3 grid[] = {{2.75f, 0, -4.75f}, {2.75f, 0, -7.25f}, {5.25f, 0, -4.75f}, {5.25f, 0, -7.25f}};
    for (int i = 0; i < 4; ++i)
    {
        const Vec3 p = Pos(moved[i]);
        EXPECT_LT(glm::length(Vec2(p.x - grid[i].x, p.z - grid[i].z)), 0.6f) << moved[i];
    }
    EXPECT_LT(glm::length(Vec2(Pos("Unit3").x + 5.0f, Pos("Unit3").z + 2.0f)), 0.1f) << "the others stay";

    // By touch: a short tap on the player's body.
    h.ExpectError("playerLayer");
    const Vec3 player = h.Find("Player").transform().position();
    f = script->frame();
    script->TouchDown(f, 0, ScreenAt(player + Vec3(0, 1.5f, 0))).TouchUp(f + 3, 0, ScreenAt(player + Vec3(0, 1.5f, 0)));
    h.StepFrames(5);
    for (const char* unit : moved)
        EXPECT_EQ(Agent(unit).currentState()->name, "Attack") << unit;
    h.StepSeconds(6.0);
    for (const char* unit : moved)
        EXPECT_LT(glm::length(Vec2(Pos(unit).x - player.x, Pos(unit).z - player.z)), 3.0f) << unit << " reached the player";
}

TEST_F(FormationsLevelTest, TheCameraPansWhileTheRightButtonIsHeldZoomsOnTheWheelAndTheCommanderReadsThePointerThroughIt)
{
    Transform& cam = h.Find("Camera").transform();
    const Vec3 start = cam.position(), up = cam.up(), right = cam.right(), forward = cam.forward();
    auto near = [](const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-3f; };

    // Moving the mouse without the right button pans nothing.
    long f = script->frame();
    script->MouseMove(f, ScreenAt({0, 0, 0}), {40, 25});
    h.StepFrames(2);
    EXPECT_TRUE(near(cam.position(), start));

    // Held for four frames of (30, -20) pixels: each one is 3 and -2 on the mouse axes, times 0.5.
    f = script->frame();
    script->MouseButton(f, 1, true);
    for (long k = 1; k <= 4; ++k)
        script->MouseMove(f + k, ScreenAt({0, 0, 0}), {30, -20});
    script->MouseButton(f + 5, 1, false).MouseMove(f + 6, ScreenAt({0, 0, 0}), {30, -20});
    h.StepFrames(8);
    const Vec3 panned = start - up * 4.0f - right * 6.0f;
    EXPECT_TRUE(near(cam.position(), panned)) << "panned to " << cam.position().x << ", " << cam.position().y
                                              << ", " << cam.position().z << "; the release ends it";
    EXPECT_TRUE(near(cam.forward(), forward)) << "panning never turns the view";
    for (const char* unit : {"Unit1", "Unit4", "Unit8"})
        EXPECT_EQ(Agent(unit).currentState()->name, "Idle") << unit << ": nothing was selected to send";

    // The wheel: half a unit along the view per frame it turns, whatever the amount.
    f = script->frame();
    script->Scroll(f, {0, 1}).Scroll(f + 1, {0, 3}).Scroll(f + 3, {0, -1});
    h.StepFrames(5);
    EXPECT_TRUE(near(cam.position(), panned + forward * 0.5f));

    // The keys dolly it sideways in its own plane: to the right, never up or along the view.
    const Vec3 before = cam.position();
    f = script->frame();
    script->Press(f, KeyCode::D, 30);
    h.StepFrames(32);
    const Vec3 moved = cam.position() - before;
    EXPECT_GT(glm::dot(moved, right), 0.2f);
    EXPECT_LT(glm::length(moved - right * glm::dot(moved, right)), 1e-3f);

    // A box drawn through the moved camera picks the same four as from the start.
    f = script->frame();
    script->MouseMove(f, ScreenAt({-11, 0, -3}), {0, 0}).MouseButton(f + 1, 0, true);
    script->MouseMove(f + 8, ScreenAt({-6.5f, 0, 1.5f}), {0, 0}).MouseButton(f + 9, 0, false);
    h.StepFrames(12);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Total units: 8 - Selected: 4"));
    EXPECT_TRUE(h.Find("Unit1/SelectionCylinder").activeSelf());
    EXPECT_FALSE(h.Find("Unit3/SelectionCylinder").activeSelf());
}

TEST_F(FormationsLevelTest, TheMarkerOverEachUnitFacesTheCameraAsTheUnitTurnsAndTheCameraPans)
{
    Transform& cam = h.Find("Camera").transform();
    // Facing: its forward points away from the camera, so the quad's face (its back side) shows.
    auto facing = [&](const char* unit) {
        const Transform& marker = h.Find(std::string(unit) + "/Marker").transform();
        return glm::dot(marker.forward(), glm::normalize(marker.position() - cam.position()));
    };
    for (const char* unit : {"Unit1", "Unit4", "Unit5", "Unit8"})
        EXPECT_GT(facing(unit), 0.9999f) << unit;

    h.Find("Unit4").transform().Rotate(Vec3(0, 120, 0), Space::Self);
    long f = script->frame();
    script->MouseButton(f, 1, true);
    for (long k = 1; k <= 10; ++k)
        script->MouseMove(f + k, ScreenAt({0, 0, 0}), {-40, 0});
    script->MouseButton(f + 11, 1, false);
    h.StepFrames(13);
    ASSERT_GT(glm::length(cam.position() - Vec3(0, 30, -18)), 15.0f) << "the camera went well to the right";
    for (const char* unit : {"Unit1", "Unit4", "Unit5", "Unit8"})
        EXPECT_GT(facing(unit), 0.9999f) << unit << " after the pan";
}
} // namespace
} // namespace ft
