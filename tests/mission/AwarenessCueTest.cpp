// The awareness cue: a red "!" over a seeking guard in view, on the screen's edge towards one out of
// view, a white "?" for a guard building awareness, and nothing for a guard at ease.
#include "ai/core/AiTestKit.h"

#include "ai/core/SeekState.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/mission/AwarenessCue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ft::aitest
{
namespace
{
struct AwarenessCueTest : ::testing::Test
{
    SceneHarness h;
    // Members are initialised in the order of declaration, so h must stay above these two
    // references into its scene.
    GameObject& cameraObject = h.Create("Camera");
    AwarenessCue& cue = h.Create("Cue").AddComponent<AwarenessCue>();

    AwarenessCueTest()
    {
        Screen::SetSize(1280, 720);
        cameraObject.tag = "MainCamera";
        cameraObject.AddComponent<Camera>();
    }
    // The initial state is what sets the guards apart: one that starts in SeekState should get the
    // red mark, one in JournalState gets none unless its awareness rises. The state has to be
    // chosen before Finish. The returned reference outlives the local builder because the scene
    // owns the component.
    Novras& Guard(const std::string& name, const Vec3& at, bool seeking)
    {
        AgentBuilder a{h, at, name};
        if (seeking)
            a.fsm.initialState = &a.State<SeekState>("Seek");
        else
            a.fsm.initialState = &a.State<JournalState>("Idle");
        a.Finish();
        return a.fsm;
    }
    std::vector<Gui::LaidOutLabel> Marks()
    {
        std::vector<Gui::LaidOutLabel> marks;
        // Only labels whose whole text is a mark are kept, so other text on the screen cannot
        // upset the counts.
        for (const Gui::LaidOutLabel& l : Gui::Get(h.engine).labels())
            if (l.text == "!" || l.text == "?")
                marks.push_back(l);
        return marks;
    }
};

TEST_F(AwarenessCueTest, MarksSeekingAndAwareGuardsOverThemOrOnTheEdge)
{
    Guard("InView", {0, 0, 10}, true);
    // The camera stays at the origin and looks along +z. This guard is atan(30 / 2), about 86
    // degrees, to the left, well out of view, while the one at (0, 0, 10) is straight ahead.
    Guard("FarLeft", {-30, 0, 2}, true);
    Guard("AtEase", {3, 0, 10}, false);
    Novras& watcher = Guard("Watcher", {0, 0, -10}, false); // behind the camera
    watcher.awarenessRate = 2.0f;
    watcher.sightFOV = 90.0f;
    // cos(80 degrees) is about 0.17, so the player starts near z = -8.6. This is only a starting
    // place; the position that matters is set after the first frame.
    GameObject& player = MakePlayer(h, {0, 0, -10 + 8 * std::cos(glm::radians(80.0f))});
    (void)player;
    h.StepFrames(1);
    watcher.objectFinder->CacheTransforms();
    // The player stands ahead of the watcher, well inside its view.
    player.transform().SetPosition(watcher.transform().position() + watcher.transform().forward() * 8.0f);
    // The sight check is called by hand, and the assertion after it makes sure that awareness
    // really rose before the marks are read. The next frame then lets the cue draw with the new
    // level.
    watcher.GetClosestPlayerWithinSight(watcher.objectFinder->GetTransforms(), true, nullptr);
    ASSERT_GT(watcher.awarenessLevel(), 0.0f);
    h.StepFrames(1);

    const std::vector<Gui::LaidOutLabel> marks = Marks();
    ASSERT_EQ(marks.size(), 3u) << "nothing for the guard at ease";
    // The margin is a fraction of the screen height and applies to both axes, so the same pixel
    // value is used for the left and right edges.
    const float margin = cue.edgeMargin * 720.0f;
    int red = 0, white = 0;
    for (const Gui::LaidOutLabel& m : marks)
    {
        const float cx = m.rect.x + m.rect.width * 0.5f, cy = m.rect.y + m.rect.height * 0.5f;
        if (m.text == "!")
        {
            ++red;
            EXPECT_EQ(m.style.color, Color::Red());
            // Gui rects count y downwards, so a centre above 360 on screen means cy < 360: the
            // mark floats over a guard that is itself at mid-height.
            const bool centred = std::fabs(cx - 640.0f) < 5.0f && cy < 360.0f;
            const bool leftEdge = std::fabs(cx - margin) < 1.0f;
            EXPECT_TRUE(centred || leftEdge) << "over the guard ahead, or on the left edge: " << cx << "," << cy;
        }
        else
        {
            ++white;
            // Full green is what tells this mark from a red one; blue and alpha are left open.
            EXPECT_EQ(m.style.color.r, 1.0f);
            EXPECT_EQ(m.style.color.g, 1.0f);
            const bool onEdge = std::fabs(cx - margin) < 1.0f || std::fabs(cx - (1280.0f - margin)) < 1.0f ||
                                std::fabs(cy - margin) < 1.0f || std::fabs(cy - (720.0f - margin)) < 1.0f;
            EXPECT_TRUE(onEdge) << "a guard behind is marked on an edge: " << cx << "," << cy;
        }
    }
    EXPECT_EQ(red, 2);
    EXPECT_EQ(white, 1);
}
} // namespace
} // namespace ft::aitest
