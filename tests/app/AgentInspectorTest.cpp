// The on-screen inspector: a long press on an enemy opens its panel and world lines, a short tap or a
// drag does not, a long press elsewhere closes it, and nothing of it stays in the scene when closed.
#include "app/AgentInspector.h"

#include "ai/core/AiTestKit.h"
#include "ai/core/ExplainLog.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace ft::aitest
{
namespace
{
struct AgentInspectorTest : ::testing::Test
{
    SceneHarness h;
    ScriptedInput* script = nullptr;
    GameObject& cameraObject = h.Create("Camera");
    AgentBuilder agent{h, {0, 0, 10}, "Guard"};
    AgentInspector* inspector = nullptr;
    Vec2 onGuard{0.0f};

    AgentInspectorTest()
    {
        h.engine.Service<ExplainLog>();
        Screen::SetSize(1280, 720);
        auto s = std::make_unique<ScriptedInput>();
        script = s.get();
        Input::Get(h.engine).SetSource(std::move(s));
        cameraObject.tag = "MainCamera";
        Camera& camera = cameraObject.AddComponent<Camera>();
        cameraObject.transform().SetPosition({0, 1.5f, 0});
        agent.fsm.initialState = &agent.State<JournalState>("Watch");
        agent.agentObject.transform().SetEulerAngles({0, 180, 0}); // facing the camera
        agent.Finish();
        inspector = &AgentInspector::AddTo(h.scene());
        const Vec3 s3 = camera.WorldToScreenPoint(Vec3(0, 1, 10));
        onGuard = Vec2(s3.x, s3.y);
        h.StepFrames(1);
    }
    bool PanelShows(const std::string& text)
    {
        for (const Gui::LaidOutLabel& l : Gui::Get(h.engine).labels())
            if (l.text == text)
                return true;
        return false;
    }
    /// A finger resting at `at` for `frames` frames, starting with the next frame.
    void Hold(Vec2 at, long frames)
    {
        const long f = script->frame();
        script->TouchDown(f, 0, at).TouchUp(f + frames, 0, at);
        h.StepFrames(static_cast<int>(frames) + 2);
    }
};

TEST_F(AgentInspectorTest, LongPressOpensThePanelAndLinesAndAnotherClosesThem)
{
    Hold(onGuard, 10); // about 0.16 s: a tap
    EXPECT_EQ(inspector->inspected(), nullptr) << "a tap opens nothing";
    const long f = script->frame();
    script->Drag(f, 0, onGuard, onGuard + Vec2(200, 0), 40);
    h.StepFrames(44);
    EXPECT_EQ(inspector->inspected(), nullptr) << "looking around opens nothing";

    Hold(onGuard, 40); // about 0.6 s
    ASSERT_EQ(inspector->inspected(), &agent.fsm);
    EXPECT_TRUE(PanelShows("agent: Guard"));
    EXPECT_TRUE(PanelShows("state: Watch"));
    ASSERT_NE(inspector->coneLines(), nullptr);
    EXPECT_GE(inspector->coneLines()->positionCount(), 4) << "the cone's edges and arc on the ground";
    ASSERT_NE(inspector->sightLine(), nullptr);
    EXPECT_EQ(inspector->sightLine()->positionCount(), 2);
    ASSERT_NE(inspector->pathLine(), nullptr);

    Hold({20, 20}, 40); // a corner of the screen, no enemy near
    EXPECT_EQ(inspector->inspected(), nullptr);
    h.StepFrames(1);
    EXPECT_EQ(h.scene().Find("Inspector Lines"), nullptr) << "nothing stays in the scene when closed";
    EXPECT_FALSE(PanelShows("agent: Guard"));
}
} // namespace
} // namespace ft::aitest
