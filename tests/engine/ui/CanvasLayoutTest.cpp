/*
 * Checks where UI elements land in pixels, with expected rectangles worked out by hand, and what
 * the draw list holds. A canvas scale turns units into pixels, then anchors, offset, pivot and
 * local scale place each element within its parent. One test goes the other way, from a screen
 * point to an anchored position. Rectangles are read straight after a change, with no frame
 * stepped. Except where a test sets the screen size itself, the numbers assume 1280 x 720 with y
 * pointing up.
 */
#include "UiFixture.h"

using namespace ft;

namespace
{
using Mode = CanvasScaler::ScaleMode;
using Match = CanvasScaler::ScreenMatchMode;
} // namespace

TEST_F(UiFixture, ScalerScalesABottomCentreMeterWithTheScreen)
{
    // A 250 x 6 meter anchored at the bottom centre, 15 units up, on an 800 x 600 reference.
    Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = Mode::ScaleWithScreenSize;
    RectTransform& meter = MakeImage("Meter", canvas.transform(), {250, 6}, {0, 15});
    // With both anchors on one point the element does not stretch, so 250 x 6 is its full size in
    // units.
    meter.anchorMin = meter.anchorMax = {0.5f, 0.0f};

    // The two ratios at 1280 x 720 are 1280/800 = 1.6 and 720/600 = 1.2; match 0 takes the first
    // and match 1 the second. Expand takes the smaller and Shrink the larger. At 1600 x 300 the
    // ratios are 2 and 0.5, whose logarithms cancel at match 0.5 and give 1, where a plain average
    // would give 1.25.
    struct Case { int w, h; float match; Match mode; float scale; } const cases[] = {
        {1280, 720, 0.0f, Match::MatchWidthOrHeight, 1.6f},  // follows the width
        {1920, 1080, 0.0f, Match::MatchWidthOrHeight, 2.4f},
        {1280, 720, 1.0f, Match::MatchWidthOrHeight, 1.2f},  // follows the height
        {1600, 300, 0.5f, Match::MatchWidthOrHeight, 1.0f},  // twice as wide, half as high: log blend
        {1280, 720, 0.0f, Match::Expand, 1.2f},
        {1280, 720, 0.0f, Match::Shrink, 1.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " + std::to_string(c.match));
        Screen::SetSize(c.w, c.h);
        scaler.matchWidthOrHeight = c.match;
        scaler.screenMatchMode = c.mode;
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        const float s = c.scale;
        // The offset scales along with the size: at scale 1.6 the centre is 24 pixels up and the
        // meter 9.6 high, so its lower edge is at 19.2.
        ExpectRect(meter.ScreenRect(), {c.w * 0.5f - 125 * s, 15 * s - 3 * s, 250 * s, 6 * s});
    }
}

TEST_F(UiFixture, AnchorsPivotAndScaleComposeDownTheHierarchy)
{
    Canvas& canvas = MakeCanvas(); // no scaler: one unit per pixel, canvas = 1280 x 720
    // A panel filling the right half with a 10-unit margin, and a child at its top-left corner.
    RectTransform& panel = MakeImage("Panel", canvas.transform(), {-20, -20});
    // Stretched anchors make the size a difference from the anchor box: 640 x 720 less 20 each way
    // is 620 x 700, centred on (960, 360).
    panel.anchorMin = {0.5f, 0.0f};
    panel.anchorMax = {1.0f, 1.0f};
    RectTransform& corner = MakeImage("Corner", panel.transform(), {40, 30}, {5, -5});
    corner.anchorMin = corner.anchorMax = {0.0f, 1.0f};
    // The pivot is the child's own top-left corner, so the offset (5, -5) from the panel's corner
    // (650, 710) puts that corner at (655, 705) and the lower edge 30 below, at 675.
    corner.pivot = {0.0f, 1.0f};
    ExpectRect(panel.ScreenRect(), {650, 10, 620, 700});
    ExpectRect(corner.ScreenRect(), {655, 675, 40, 30});

    // Scaling the panel to half width about its centre carries the child along.
    panel.transform().SetLocalScale({0.5f, 1.0f, 1.0f});
    ExpectRect(panel.ScreenRect(), {805, 10, 310, 700});
    // The child's left edge was 305 left of the panel's centre at 960; halved, that is 152.5,
    // hence 807.5, and its width halves too.
    ExpectRect(corner.ScreenRect(), {807.5f, 675, 20, 30});

    // A meter fill shrinking from its left edge: pivot on the left.
    panel.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    RectTransform& fill = MakeImage("Fill", panel.transform(), {100, 10});
    fill.pivot = {0.0f, 0.5f};
    fill.transform().SetLocalScale({0.25f, 1.0f, 1.0f});
    // The pivot sits at the panel's centre, (960, 360), and scaling leaves it in place, so the
    // left edge stays at 960 while the width falls from 100 to 25.
    ExpectRect(fill.ScreenRect(), {960, 355, 25, 10});
}

TEST_F(UiFixture, ScreenPointToAnchoredPositionPutsThePivotThere)
{
    Canvas& canvas = MakeCanvas();
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = Mode::ScaleWithScreenSize; // 1.6 pixels per unit at 1280 x 720
    RectTransform& area = MakeImage("Area", canvas.transform(), {0, 0});
    area.anchorMin = {0, 0};
    area.anchorMax = {0.5f, 1};
    RectTransform& knob = MakeImage("Knob", area.transform(), {50, 50});
    knob.anchorMin = knob.anchorMax = {0.25f, 0.75f};
    for (Vec2 p : {Vec2(100, 100), Vec2(0, 719), Vec2(639, 360)})
    {
        // The result is in canvas units from the knob's anchor, which lies at pixel (160, 540).
        // For (100, 100) that is (-60 / 1.6, -440 / 1.6) = (-37.5, -275).
        knob.anchoredPosition = knob.ScreenPointToAnchoredPosition(p);
        Rect r = knob.ScreenRect();
        // The middle of the rectangle stands for the pivot here because the knob keeps a centred
        // one.
        EXPECT_NEAR(r.x + r.width * 0.5f, p.x, 1e-3f);
        EXPECT_NEAR(r.y + r.height * 0.5f, p.y, 1e-3f);
        EXPECT_NEAR(r.width, 80.0f, 1e-3f);
    }
}

TEST_F(UiFixture, DrawListFollowsHierarchyCanvasOrderAndFill)
{
    Canvas& front = MakeCanvas("Front");
    // The front canvas is made first, so creation order alone would draw it first; the higher
    // sortingOrder has to move it behind the other canvas in the list.
    front.sortingOrder = 5;
    Canvas& back = MakeCanvas("Back");
    RectTransform& a = MakeImage("A", back.transform(), {100, 100});
    MakeImage("A1", a.transform(), {50, 50});
    MakeImage("B", back.transform(), {100, 100});
    RectTransform& meter = MakeImage("Meter", front.transform(), {200, 20});
    Image& m = *meter.GetComponent<Image>();
    m.type = Image::Type::Filled;
    m.fillAmount = 0.25f;
    MakeImage("Hidden", front.transform(), {10, 10}).gameObject().SetActive(false);
    MakeImage("Clear", front.transform(), {10, 10}).GetComponent<Image>()->color = Color::Clear();

    std::vector<UiQuad> quads = ui().DrawList();
    std::vector<std::string> order;
    for (const UiQuad& q : quads)
        order.push_back(q.image->name());
    // A parent comes before its children and a whole subtree before the next sibling. The inactive
    // image and the fully transparent one yield no quad, which leaves the meter last for the
    // checks below.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "B", "Meter"}));
    ExpectRect(quads.back().rect, {540, 350, 50, 20});
    // The texture is cropped by the same quarter as the rectangle, so the visible part is cut off
    // and not squeezed.
    ExpectRect(quads.back().uv, {0, 0, 0.25f, 1});

    m.fillOrigin = 1;
    m.fillMethod = Image::FillMethod::Vertical;
    quads = ui().DrawList();
    // Origin 1 fills from the top: a quarter of 20 is 5 pixels, starting at 350 + 15 = 365, and
    // the texture's top quarter goes with it.
    ExpectRect(quads.back().rect, {540, 365, 200, 5});
    ExpectRect(quads.back().uv, {0, 0.75f, 1, 0.25f});
}
