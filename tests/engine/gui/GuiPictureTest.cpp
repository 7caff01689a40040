// The canvas and the label pass drawn through the real GL ES path (offscreen driver) and read back.
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ft;

namespace
{
struct CentredMessage : Component
{
    int size = 0; // 0: a tenth of the screen height, as the mission messages do
    void OnGui() override
    {
        GuiStyle& style = Gui::DefaultLabelStyle();
        style.fontSize = size > 0 ? size : Screen::height() / 10;
        style.alignment = TextAnchor::MiddleCenter;
        Gui::Label({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                   "Towers Left\nEscape!");
    }
};

/// Pixels of the picture inside [x0, x1) x [y0, y1) (bottom-left origin) brighter than `level`.
struct Bright
{
    int count = 0;
    double meanX = 0.0;
};
Bright BrightIn(const Picture& p, int x0, int y0, int x1, int y1, float level)
{
    Bright b;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.At(x, y).r > level)
            {
                ++b.count;
                b.meanX += x;
            }
    if (b.count)
        b.meanX /= b.count;
    return b;
}
} // namespace

TEST(GuiPicture, JoystickAndCentredTwoLineLabelShowOnScreen)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    Gui::ResetDefaultStyles();
    SceneHarness h;
    h.engine.headless = false;
    Window& window = h.engine.Service<Window>();
    WindowSettings settings;
    settings.width = 640;
    settings.height = 360;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    Gui::Get(h.engine);
    auto script = std::make_unique<ScriptedInput>();
    const Vec2 press{100, 70};
    script->TouchDown(0, 0, press).TouchMove(1, 0, press + Vec2(64, 0)); // the knob at its range's edge
    Input::Get(h.engine).SetSource(std::move(script));

    GameObject& canvas = h.Create("Canvas");
    canvas.AddComponent<Canvas>(); // one unit per pixel
    FloatingJoystick& stick = h.Create("LeftJoystick", &canvas.transform()).AddComponent<FloatingJoystick>();
    CentredMessage& message = h.Create("GameManager").AddComponent<CentredMessage>();

    Picture picture;
    ASSERT_TRUE(window.RunFramesAndCapture(3, 1.0 / 60.0, picture));
    // A new size rebakes the font atlas and uploads it again: the text grows, still crisp.
    message.size = 72;
    Picture larger;
    ASSERT_TRUE(window.RunFramesAndCapture(2, 1.0 / 60.0, larger));
    window.Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    Gui::ResetDefaultStyles();
    ASSERT_EQ(picture.width, 640);
    EXPECT_NEAR(stick.Horizontal(), 1.0f, 1e-4f);

    // The knob (three quarters white) sits on the finger; the ring's rim and faint inside around
    // the press point; plain black away from both.
    EXPECT_NEAR(picture.At(164, 70).r, 0.75f, 0.05f);
    EXPECT_NEAR(picture.At(100 - 60, 70).r, 0.6f, 0.05f);
    EXPECT_NEAR(picture.At(100, 70 + 30).r, 0.2f, 0.05f);
    EXPECT_LT(picture.At(300, 40).r, 0.02f);
    EXPECT_LT(picture.At(20, 300).r, 0.02f);

    // Two 36-pixel lines centred on the screen: rows 144..180 and 180..216 from the top, that is
    // 180..216 and 144..180 from the bottom. Each holds text, centred left to right.
    const Bright upper = BrightIn(picture, 0, 180, 640, 216, 0.8f);
    const Bright lower = BrightIn(picture, 0, 144, 640, 180, 0.8f);
    EXPECT_GT(upper.count, 400);
    EXPECT_GT(lower.count, 300);
    EXPECT_NEAR(upper.meanX, 320.0, 25.0);
    EXPECT_NEAR(lower.meanX, 320.0, 25.0);
    EXPECT_NE(upper.count, lower.count); // two different lines, not one drawn twice
    // Nothing bright above or below the message block, outside the joystick.
    EXPECT_EQ(BrightIn(picture, 0, 220, 640, 360, 0.5f).count, 0);
    EXPECT_EQ(BrightIn(picture, 200, 0, 640, 140, 0.5f).count, 0);

    const int before = BrightIn(picture, 0, 108, 640, 252, 0.8f).count;
    const int after = BrightIn(larger, 0, 108, 640, 252, 0.8f).count;
    EXPECT_GT(after, before * 3); // twice the height: about four times the ink
}
