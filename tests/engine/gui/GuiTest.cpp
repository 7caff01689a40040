/*
 * Tests the drawing of text and textures in the GUI pass, along two paths. Some tests hand a
 * drawing function to a component, step the scene and then read back the labels, textures and
 * canvas quads that the pass recorded. Others call Layout directly and need no frame, because it
 * returns the laid-out lines at once. Screen size and default label style are reached through
 * static calls and outlive a test, so the fixture sets both before each test and restores them
 * after it.
 */
#include "engine/gui/Gui.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ft;

namespace
{
/// Runs a function in the GUI pass, as a component's OnGui would.
struct OnGuiCall : Component
{
    std::function<void()> fn;
    void OnGui() override
    {
        // An empty std::function throws when called, and fn is empty from AddComponent until
        // Drawer assigns it.
        if (fn)
            fn();
    }
};

struct GuiTest : ::testing::Test
{
    SceneHarness h;
    // Bound from h's engine, so it has to stay declared after h: members are initialised in
    // declaration order.
    Gui& gui = Gui::Get(h.engine);

    GuiTest()
    {
        // The expected numbers rest on this size: a tenth of 720 gives the 72-pixel font, and half
        // of 1280 gives the centre at 640.
        Screen::SetSize(1280, 720);
        Gui::ResetDefaultStyles();
    }
    ~GuiTest() override
    {
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
        Gui::ResetDefaultStyles();
    }
    // The function runs later, inside StepFrames, and again in each pass until the object is
    // destroyed. Whatever it captures by reference must live that long. A test that wants the
    // drawing to stop finds the object by the name "Drawer".
    OnGuiCall& Drawer(std::function<void()> fn)
    {
        auto& c = h.Create("Drawer").AddComponent<OnGuiCall>();
        c.fn = std::move(fn);
        return c;
    }
};
} // namespace

TEST_F(GuiTest, FullScreenMessageIsCentredLineByLine)
{
    // What the mission messages do: the shared style at a tenth of the screen height, centred.
    Drawer([] {
        GuiStyle& style = Gui::DefaultLabelStyle();
        style.fontSize = Screen::height() / 10;
        style.alignment = TextAnchor::MiddleCenter;
        Gui::Label({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                   "Towers Deactivated!\nEscape to the Ship!");
    });
    h.StepFrames(1);
    ASSERT_EQ(gui.labels().size(), 1u);
    const Gui::LaidOutLabel& l = gui.labels()[0];
    EXPECT_EQ(l.style.fontSize, 72);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].text, "Towers Deactivated!");
    EXPECT_EQ(l.lines[1].text, "Escape to the Ship!");
    EXPECT_FLOAT_EQ(l.lines[0].rect.y, 288.0f); // (720 - 2 x 72) / 2
    // One font size below the first line: 288 + 72 = 360.
    EXPECT_FLOAT_EQ(l.lines[1].rect.y, 360.0f);
    for (const Gui::Line& line : l.lines)
    {
        SCOPED_TRACE(line.text);
        EXPECT_GT(line.rect.width, 400.0f); // real 72-pixel glyphs, not a small fallback font
        EXPECT_LT(line.rect.width, 1280.0f);
        EXPECT_NEAR(line.rect.x + line.rect.width * 0.5f, 640.0f, 1.0f);
    }
    // Different widths show that the lines are measured separately, so the centring check above
    // holds for each line and not just for the block.
    EXPECT_NE(l.lines[0].rect.width, l.lines[1].rect.width);
    // The style change stays on the shared style for every later label.
    EXPECT_EQ(Gui::DefaultLabelStyle().fontSize, 72);
    // The next frame draws nothing new: labels are per pass.
    h.scene().Destroy(&h.Find("Drawer"));
    // Only the second of the two passes is read, so the check holds even if the object still draws
    // once while its destruction is pending.
    h.StepFrames(2);
    EXPECT_TRUE(gui.labels().empty());
}

TEST_F(GuiTest, AlignmentPlacesTheBlockInTheRectangle)
{
    const Rect r{100, 50, 400, 300};
    GuiStyle style;
    style.fontSize = 20;
    // The width depends on the font, so it is measured first and the expected x positions are
    // derived from it.
    const float w = gui.Layout(r, "Hi", style).lines[0].rect.width;
    // The right edge is 100 + 400 = 500, so right-aligned text starts at 500 - w. The bottom is 50
    // + 300 = 350, which puts a 20-pixel line at 330, and the middle is 50 + (300 - 20) / 2 = 190.
    struct Case { TextAnchor a; float x, y; } const cases[] = {
        {TextAnchor::UpperLeft, 100, 50},
        {TextAnchor::UpperCenter, 100 + (400 - w) / 2, 50},
        {TextAnchor::UpperRight, 500 - w, 50},
        {TextAnchor::MiddleLeft, 100, 50 + (300 - 20) / 2.0f},
        {TextAnchor::MiddleCenter, 100 + (400 - w) / 2, 190},
        {TextAnchor::LowerRight, 500 - w, 330},
        {TextAnchor::LowerLeft, 100, 330},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.a));
        style.alignment = c.a;
        Gui::Line line = gui.Layout(r, "Hi", style).lines.at(0);
        EXPECT_NEAR(line.rect.x, c.x, 1.0f);
        EXPECT_NEAR(line.rect.y, c.y, 1.0f);
    }
}

TEST_F(GuiTest, WordWrapBreaksBetweenWordsWithinTheWidth)
{
    GuiStyle style;
    style.fontSize = 24;
    const char* text = "You need to deactivate all towers before leaving!";
    Gui::LaidOutLabel wrapped = gui.Layout({0, 0, 300, 400}, text, style);
    ASSERT_GT(wrapped.lines.size(), 1u);
    std::string joined;
    for (const Gui::Line& line : wrapped.lines)
    {
        EXPECT_LE(line.rect.width, 300.0f) << line.text;
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NE(line.text.back(), ' ');
        // Joining the lines with single spaces must give back the original text, which shows that
        // a break swallows exactly one space and loses no word.
        joined += (joined.empty() ? "" : " ") + line.text;
    }
    EXPECT_EQ(joined, text);
    // Wrapping is on in a fresh GuiStyle, as the first layout relied on. Without it the same text
    // stays on one line and runs past the rectangle.
    style.wordWrap = false;
    Gui::LaidOutLabel single = gui.Layout({0, 0, 300, 400}, text, style);
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_GT(single.lines[0].rect.width, 300.0f);
}

TEST_F(GuiTest, TextMeasuresLikeAProportionalFontAtAnySize)
{
    GuiStyle style;
    style.fontSize = 40;
    // Five letters without a space leave no word break to use, so the zero-width rectangle does
    // not affect the measurement.
    const float narrow = gui.Layout({0, 0, 0, 0}, "iiiii", style).lines[0].rect.width;
    const float wide = gui.Layout({0, 0, 0, 0}, "WWWWW", style).lines[0].rect.width;
    EXPECT_GT(wide, narrow * 2.0f);
    // Large sizes are baked as such (crisp), up to the largest the atlas holds; beyond it the
    // largest is scaled, so measurements still grow with the size.
    style.fontSize = 108;
    const float at108 = gui.Layout({0, 0, 0, 0}, "WWWWW", style).lines[0].rect.width;
    style.fontSize = 300;
    Gui::LaidOutLabel huge = gui.Layout({0, 0, 0, 0}, "WWWWW", style);
    // Width should follow the font size: 108 / 40 = 2.7 here and 300 / 108, about 2.78, below. The
    // tolerance leaves room for rounding in the glyph widths.
    EXPECT_NEAR(at108 / wide, 108.0f / 40.0f, 0.1f);
    EXPECT_NEAR(huge.lines[0].rect.width / at108, 300.0f / 108.0f, 0.1f);
    // The line height is the size asked for, even where the glyphs are scaled up from a smaller
    // bake.
    EXPECT_FLOAT_EQ(huge.lines[0].rect.height, 300.0f);
}

TEST_F(GuiTest, TexturesAndCanvasesAreRecordedInThePass)
{
    auto cross = std::make_shared<Texture2D>(8, 8);
    GameObject& canvas = h.Create("Canvas");
    canvas.AddComponent<Canvas>();
    h.Create("Panel", &canvas.transform()).AddComponent<Image>();
    // The lambda holds its own reference to the texture. The rectangle is centred on the screen:
    // 627.5 + 12.5 = 640 and 347.5 + 12.5 = 360.
    Drawer([cross] { Gui::DrawTexture({627.5f, 347.5f, 25, 25}, cross); });
    h.StepFrames(1);
    ASSERT_EQ(gui.textures().size(), 1u);
    EXPECT_EQ(gui.textures()[0].texture, cross);
    EXPECT_EQ(gui.textures()[0].rect, (Rect{627.5f, 347.5f, 25, 25}));
    EXPECT_EQ(gui.canvasQuads(), 1);
}

TEST_F(GuiTest, CallsOutsideThePassDrawNothing)
{
    // Called from the test body, before any frame is stepped, so no pass is running to take the
    // label.
    Gui::Label({0, 0, 10, 10}, "early");
    Gui::Label({0, 0, 10, 10}, "again");
    h.StepFrames(1);
    EXPECT_TRUE(gui.labels().empty());
    EXPECT_LE(h.log.Count(LogLevel::Warning, "outside the GUI pass"), 1); // said once, not per call
}
