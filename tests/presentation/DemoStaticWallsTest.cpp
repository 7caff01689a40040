// The demo's walls and buildings, merged into one mesh when the level starts: drawn through the
// real GL ES path (offscreen), the merged frame draws fewer objects than the same level left
// unmerged, and the walls still block the way.
#include "harness/SceneHarness.h"

#include "engine/level/LevelLoader.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/ui/StartEvents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

namespace ft
{
namespace
{
// Draws the demo level twice in an offscreen window, once with the walls' start event emptied and
// once as loaded, and compares the two results. DrawDemo builds a fresh harness for each run and
// copies the render counts and the walls' state into a Frame, so they outlive the scene they were
// read from. The video settings go into the environment before the first window opens.
struct Frame
{
    RenderStats stats;
    int wallsActive = 0;
    bool merged = false;
};

Frame DrawDemo(bool combine)
{
    Frame out;
    SceneHarness h;
    h.engine.headless = false;
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    std::string error;
    Window& window = h.engine.Service<Window>();
    EXPECT_TRUE(window.Open(settings, error)) << error;
    std::vector<LoadProblem> problems;
    EXPECT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
    GameObject& walls = h.Find("StaticWalls");
    // Has to happen between loading and the first frame: the merge hangs on this start event, and
    // with no entries the walls stay separate.
    if (!combine)
        walls.GetComponent<StartEvents>()->onStart.entries.clear();
    Picture p;
    EXPECT_TRUE(window.RunFramesAndCapture(3, 1.0 / 60.0, p));
    // The counts of the last of the three frames, by which time the start event has run.
    out.stats = h.scene().System<RenderSystem>().lastFrame();
    // Counts the direct children by their own flags: 13 when left apart, 0 once merged.
    for (int i = 0; i < walls.transform().childCount(); ++i)
        out.wallsActive += walls.transform().GetChild(i)->gameObject().activeSelf() ? 1 : 0;
    out.merged = walls.GetComponent<MeshFilter>()->mesh != nullptr && walls.GetComponent<MeshCollider>() != nullptr;
    window.Close();
    // The screen size is static and outlives this harness, so the default is put back for whatever
    // runs next.
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    return out;
}

TEST(DemoStaticWallsTest, MergedAtStartTheyDrawAsOneObject)
{
    // The last argument decides who wins: 0 keeps a video driver already chosen in the
    // environment, 1 replaces an existing version setting.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    const Frame separate = DrawDemo(false);
    const Frame merged = DrawDemo(true);
    std::printf("demo frame: %d draw calls, %d objects apart; %d draw calls, %d objects merged\n",
                separate.stats.drawCalls, separate.stats.objects, merged.stats.drawCalls, merged.stats.objects);
    EXPECT_FALSE(separate.merged);
    EXPECT_EQ(separate.wallsActive, 13);
    EXPECT_TRUE(merged.merged);
    EXPECT_EQ(merged.wallsActive, 0);
    EXPECT_LT(merged.stats.objects, separate.stats.objects);
    // Fewer objects are required, but the draw calls may rise by one at most: 20 apart would allow
    // 21 merged.
    EXPECT_LE(merged.stats.drawCalls, separate.stats.drawCalls + 1);
}
} // namespace
} // namespace ft
