// The window driver's own events: focus pauses and resumes, closing quits, resizing resizes.
#include "engine/render/Window.h"

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Screen.h"
#include "harness/SceneHarness.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace ft {
namespace {
// Runs a real window on SDL's offscreen driver, pushes made-up SDL events into the queue and steps
// frames so that the engine reacts to them. The results are read from the pause calls a component
// records, the screen size, the quit request and the step NextFrameStep returns. The headless flag
// has to be off before Open, which otherwise refuses. Further tests cover that refusal, the image
// size limit and an off-screen image too large for the context. The window and the static screen
// size are put back after the tests that change them.
class PauseRecorder : public Component
{
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

struct WindowTest : ::testing::Test
{
    SceneHarness h;
    Window* window = nullptr;
    void SetUp() override
    {
        // The last argument 0 keeps a driver already chosen in the environment. SDL reads the
        // variable when video starts, so it has to be set before Open.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        h.engine.headless = false;
        window = &h.engine.Service<Window>();
        std::string error;
        // A fatal failure here makes the test body be skipped, so the tests can use the window
        // without checking it again; TearDown still runs.
        ASSERT_TRUE(window->Open({}, error)) << error;
        window->pacing = false;
    }
    void TearDown() override
    {
        window->Close();
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    }
    void PushWindowEvent(Uint8 kind)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        // SDL copies the event into its queue, so the local may go out of scope. The engine sees
        // it in the next stepped frame.
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowTest, OpensAtTheDefaultSizeWithAnEs3Context)
{
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "OpenGL ES 3"));
}

TEST_F(WindowTest, FocusPausesAndResumesOnce)
{
    auto& recorder = h.Create("Listener").AddComponent<PauseRecorder>();
    h.StepFrames(1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    h.StepFrames(1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); // already paused: no second call
    h.StepFrames(1);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    h.StepFrames(1);
    // Three events give two calls: the recorder hears changes of state, not single events.
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(h.engine.QuitRequested());
}

// A hidden window (a browser tab put away, a phone's app switch) pauses like a lost focus; the
// first frame after start-up or after coming back takes one ordinary step, not the stall.
TEST_F(WindowTest, HidingPausesAndTheFrameAfterComingBackIsClamped)
{
    auto& recorder = h.Create("Listener").AddComponent<PauseRecorder>();
    // Half a second of start-up is cut to 1/60 s, while the next 0.03 s passes unchanged: the
    // clamp applies to one frame and not to slow frames in general.
    EXPECT_DOUBLE_EQ(window->NextFrameStep(0.5), 1.0 / 60.0) << "the first frame";
    EXPECT_DOUBLE_EQ(window->NextFrameStep(0.03), 0.03);
    h.StepFrames(1);
    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    h.StepFrames(1);
    // Hiding does not arm the clamp by itself; the step is replaced once the window has been shown
    // again.
    EXPECT_DOUBLE_EQ(window->NextFrameStep(0.05), 0.05) << "still in the background";
    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    h.StepFrames(1);
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
    EXPECT_DOUBLE_EQ(window->NextFrameStep(12.0), 1.0 / 60.0) << "twelve seconds away do not reach the game";
    EXPECT_DOUBLE_EQ(window->NextFrameStep(0.02), 0.02);
}

TEST_F(WindowTest, CloseQuitsAndResizeReachesTheScreen)
{
    SDL_SetWindowSize(window->sdlWindow(), 640, 360);
    // The pushed event leaves its size fields at zero, so the expected 640 x 360 cannot come from
    // them.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    h.StepFrames(1);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    h.StepFrames(1);
    EXPECT_TRUE(h.engine.QuitRequested());
}

// The harness engine is headless unless told otherwise, so Open must return false and say why.
// SDL_WasInit looks at the whole process, so the last check also needs windows opened by earlier
// tests to have shut SDL video down.
TEST(WindowHeadlessTest, AHeadlessEngineOpensNoWindow)
{
    SceneHarness h;
    std::string error;
    EXPECT_FALSE(h.engine.Service<Window>().Open({}, error));
    EXPECT_NE(error.find("headless"), std::string::npos);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "SDL video was never started";
}
} // namespace
} // namespace ft

namespace ft {
namespace {
TEST(WindowLimits, ASizeBeyondTheContextIsRefusedUpFront)
{
    // The limit holds for each side by itself and includes the limit: 4096 of 4096 passes, 4097 x
    // 64 fails on its width and 64 x 8192 on its height. A limit of 0 means unknown and refuses
    // nothing.
    struct Case
    {
        int width, height, most;
        bool refused;
    } const cases[] = {
        {4096, 4096, 4096, false}, {4097, 64, 4096, true}, {64, 8192, 4096, true}, {16384, 16384, 16384, false},
        {100, 100, 0, false}, // a context that does not say: left to the driver
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " of " + std::to_string(c.most));
        const std::string problem = Window::SizeProblem(c.width, c.height, c.most);
        // An empty text means the size is fine; otherwise the text is the message and must quote
        // the limit.
        EXPECT_EQ(!problem.empty(), c.refused) << problem;
        if (c.refused)
        {
            EXPECT_NE(problem.find("(at most " + std::to_string(c.most) + " either way)"), std::string::npos);
        }
    }
    // The real context says how large it draws.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SceneHarness h;
    h.engine.headless = false;
    std::string error;
    ASSERT_TRUE(h.engine.Service<Window>().Open({}, error)) << error;
    // The window has just opened 1280 pixels wide, so the context must allow at least that.
    EXPECT_GE(GraphicsDevice::Current()->maxImageSize(), 1280);
    // A plain TEST has no fixture to tidy up, so the window and the shared screen size are put
    // back by hand.
    h.engine.Service<Window>().Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}

TEST(WindowLimits, AnIncompleteOffScreenImageStopsTheRunWithAnError)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SceneHarness h;
    h.engine.headless = false;
    Window& window = h.engine.Service<Window>();
    std::string error;
    ASSERT_TRUE(window.Open({}, error)) << error;
    window.pacing = false;
    // Larger than any texture the context makes: the driver leaves the image incomplete.
    const int most = GraphicsDevice::Current()->maxImageSize();
    // Twice the limit in width is enough; the height of 4 keeps the image small otherwise.
    RenderImage image(most * 2, 4, 0);
    GraphicsDevice::Current()->BindTarget(&image);
    GraphicsDevice::Current()->BindTarget(nullptr);
    h.ExpectError("is incomplete");
    h.ExpectError("GL error"); // the driver's own complaint about the size
    // The bind itself does not end the run. After one more frame the engine must have asked to
    // quit, with exit code 1 so that a caller can tell it from an ordinary close.
    h.engine.Frame(1.0 / 60.0);
    EXPECT_TRUE(h.engine.QuitRequested());
    EXPECT_EQ(h.engine.ExitCode(), 1);
    window.Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
}
} // namespace
} // namespace ft
