// Losing the GL context (a phone's app switch, a browser putting the page away): a new context
// draws the same picture as before, with every mesh, texture, shader and the GUI's font atlas
// built again from what the engine keeps.
#include "engine/gui/Gui.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ft
{
namespace
{
// Draws text across the top of the screen, so the picture depends on the font atlas. It changes
// the shared default label style, which is why TearDown resets the styles.
struct Caption : Component
{
    void OnGui() override
    {
        GuiStyle& style = Gui::DefaultLabelStyle();
        style.fontSize = Screen::height() / 8;
        style.alignment = TextAnchor::UpperCenter;
        Gui::Label({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}, "Four Towers");
    }
};

struct ContextLossTest : ::testing::Test
{
    SceneHarness h;
    Window* window = nullptr;
    void SetUp() override
    {
        // The final 0 leaves a driver alone that is already set in the environment. The variable
        // has to be in place before the window opens.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        h.engine.headless = false;
        // The pointer is set before the first assertion, since TearDown runs even when SetUp fails
        // and calls Close through it.
        window = &h.engine.Service<Window>();
        WindowSettings settings;
        settings.width = 320;
        settings.height = 180;
        std::string error;
        ASSERT_TRUE(window->Open(settings, error)) << error;
        Gui::Get(h.engine);
        std::vector<LoadProblem> problems;
        ASSERT_TRUE(LevelLoader::Load(h.engine, "tests/engine/render/screenshot_level.json", problems));
        h.Create("Caption").AddComponent<Caption>();
    }
    void TearDown() override
    {
        window->Close();
        Gui::ResetDefaultStyles();
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    }
    Picture Draw()
    {
        Picture p;
        // This is an EXPECT because the ASSERT macros can only be used in functions that return
        // void.
        EXPECT_TRUE(window->RunFramesAndCapture(2, 1.0 / 60.0, p));
        return p;
    }
};

int DifferentPixels(const Picture& a, const Picture& b)
{
    // Pictures of different sizes cannot be compared pixel by pixel. The result is one more than
    // the number of pixels, so it is never 0 and never mistaken for a real count.
    if (a.width != b.width || a.height != b.height)
        return a.width * a.height + 1;
    // A pixel counts once if its red, green or blue differs by more than 2 of 255 levels. Alpha is
    // ignored.
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c])) > 2)
            {
                ++n;
                break;
            }
    return n;
}

TEST_F(ContextLossTest, ANewContextDrawsTheSamePicture)
{
    const Picture before = Draw();
    // The picture has the sky, the textured ground, the red cube and the caption's white text.
    EXPECT_NEAR(before.At(160, 170).b, 0.8f, 0.1f) << "sky at the top";
    EXPECT_GT(before.At(160, 60).r, before.At(160, 170).r) << "ground below";
    // Two blank pictures would also be equal, so the test first proves that there is something to
    // lose. The search covers the caption's band near the top, as y counts upwards, and stops at
    // the first nearly white pixel.
    bool text = false;
    for (int x = 60; x < 260 && !text; ++x)
        for (int y = 150; y < 178 && !text; ++y)
            text = before.At(x, y).r > 0.9f && before.At(x, y).g > 0.9f && before.At(x, y).b > 0.9f;
    EXPECT_TRUE(text) << "the caption is drawn";

    int restored = 0;
    window->onContextRestored.Add([&restored] { ++restored; });
    std::string error;
    ASSERT_TRUE(window->RecreateContext(error)) << error;
    // Listeners must hear of the new context exactly once, or they would rebuild their resources
    // twice or not at all.
    EXPECT_EQ(restored, 1);
    EXPECT_NE(GraphicsDevice::Current(), nullptr);
    EXPECT_FALSE(window->contextLost());
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "every GL resource is built again"));

    const Picture after = Draw();
    // The second picture is taken some frames later, so the scene must contain nothing that moves.
    EXPECT_EQ(DifferentPixels(before, after), 0);
}

TEST_F(ContextLossTest, NoWindowNoNewContext)
{
    // TearDown closes the window again after this, so Close has to accept a window that is already
    // closed.
    window->Close();
    std::string error;
    EXPECT_FALSE(window->RecreateContext(error));
    EXPECT_FALSE(error.empty());
}
} // namespace
} // namespace ft
