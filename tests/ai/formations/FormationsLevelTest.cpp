// The commander level as the game loads it, played with the mouse and then by touch: a box picks
// four of the eight units, a right click sends them to a 2 x 2 grid on the ground, a tap on the
// player's body sends the same four after it.
#include "harness/SceneHarness.h"

#include "ai/behaviours/FormationMouseSender.h"
#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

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
    void TearDown() override { Layers::ResetToDefaults(); }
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
} // namespace
} // namespace ft
