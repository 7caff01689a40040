/*
 * Checks how presses, moves and releases from touches and mouse buttons are routed to UI elements,
 * and what a floating joystick makes of them. Each test scripts input by frame number and then
 * steps frames, so the steps have to match the script. A press picks the receiver, which keeps
 * that pointer until release; PointerLog writes down what arrived and in which order. JoystickTest
 * puts a joystick beside a logging panel on the right half of the screen, and measures offsets in
 * radii of the joystick's background.
 */
#include "UiFixture.h"

#include "engine/ui/FloatingJoystick.h"

using namespace ft;

namespace
{
/// Writes down every pointer event it receives, like a touch-look panel would see them.
struct PointerLog : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler, IPointerClickHandler
{
    std::vector<std::string> events;
    // Makes entries such as "down 1 1000,300": event, pointer, position. The position is cut to
    // whole pixels so that it compares as text.
    void Add(const char* what, const PointerEventData& d)
    {
        events.push_back(std::string(what) + " " + std::to_string(d.pointerId) + " " +
                         std::to_string(static_cast<int>(d.position.x)) + "," +
                         std::to_string(static_cast<int>(d.position.y)));
    }
    void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
    void OnDrag(const PointerEventData& d) override { Add("drag", d); }
    void OnPointerClick(const PointerEventData& d) override { Add("click", d); }
};

struct JoystickTest : UiFixture
{
    // Made before the constructor body runs, which adds the scaler and hangs both controls under
    // it.
    Canvas& canvas = MakeCanvas();
    FloatingJoystick* stick = nullptr;
    PointerLog* panel = nullptr;
    float radius = 0; // the background's radius in pixels

    JoystickTest()
    {
        auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize; // 1.6 px per unit
        GameObject& left = h.Create("LeftJoystick", &canvas.transform());
        stick = &left.AddComponent<FloatingJoystick>(); // makes its area, ring and knob
        RectTransform& right = MakeImage("TouchFieldPanel", canvas.transform(), {0, 0});
        // With a size of zero the stretched anchors give the exact right half, from x = 640 on, so
        // presses further left miss the panel.
        right.anchorMin = {0.5f, 0.0f};
        right.anchorMax = {1.0f, 1.0f};
        panel = &right.gameObject().AddComponent<PointerLog>();
        // 64 units at 1.6 pixels each, or 102.4 pixels; the tests multiply their offsets by this
        // to get finger positions.
        radius = 64.0f * 1.6f;
    }
    Vec2 KnobCentre() const
    {
        Rect r = stick->handle->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
};
} // namespace

TEST_F(JoystickTest, TwoFingersEachReachOnlyTheirOwnControl)
{
    const Vec2 press{200, 200};
    // Frames 0 and 1 hold the presses, frame 2 the joystick's move, frames 3 to 5 the other two
    // fingers, frame 6 the joystick's release and frames 7 and 8 the end of the panel's drag. The
    // StepFrames calls below stop at these points.
    script->TouchDown(0, 0, press)
        .TouchDown(1, 1, {1000, 300})
        .TouchMove(2, 0, press + Vec2(radius, 0))
        .TouchMove(2, 1, {1050, 320})
        .TouchMove(3, 1, {1100, 340})
        .TouchDown(4, 2, {300, 500}) // a third finger on the joystick's side: ignored
        .TouchMove(5, 2, {600, 100})
        .TouchUp(6, 0, press + Vec2(radius, 0))
        .TouchMove(7, 1, {1120, 350})
        .TouchUp(8, 1, {1120, 350});

    h.StepFrames(2);
    EXPECT_TRUE(stick->isHeld());
    EXPECT_EQ(stick->pointerId(), 0);
    EXPECT_TRUE(stick->background->gameObject().activeSelf()); // shown where the finger landed
    Rect ring = stick->background->ScreenRect();
    EXPECT_NEAR(ring.x + ring.width * 0.5f, press.x, 1e-3f);
    EXPECT_NEAR(ring.y + ring.height * 0.5f, press.y, 1e-3f);

    h.StepFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-5f);
    EXPECT_NEAR(KnobCentre().x, press.x + radius, 1e-3f);

    h.StepFrames(3); // the panel finger drags on; the third finger lands and moves on the left
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-5f);
    // The ring stays at the first press: neither that finger's move nor the third finger's landing
    // may shift it.
    EXPECT_NEAR(stick->background->ScreenRect().x + ring.width * 0.5f, press.x, 1e-3f);

    h.StepFrames(1); // the joystick finger lifts
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->Direction(), Vec2(0, 0));
    EXPECT_FALSE(stick->background->gameObject().activeSelf());

    h.StepFrames(2);
    // No line for finger 0 or 2 may turn up here. There is no click either, although finger 1
    // lifts over the panel, because it was dragged.
    const std::vector<std::string> expected = {
        "down 1 1000,300", "drag 1 1050,320", "drag 1 1100,340", "drag 1 1120,350", "up 1 1120,350",
    };
    EXPECT_EQ(panel->events, expected);
}

TEST_F(JoystickTest, ValuesAtTheRangeEdgeInsideTheDeadZoneAndAfterRelease)
{
    // Offsets are in radii, and the value is the offset divided by the range, cut to length 1: at
    // range 2 an offset of 1 gives 0.5. The dead zone goes by length: (0.15, 0.1) is 0.18 long and
    // gives zero, while 0.21 comes through as it is, without being stretched to start from 0.
    struct Case { const char* name; float range, dead; Vec2 offset; Vec2 expected; } const cases[] = {
        {"edge of the range", 1, 0.2f, {1, 0}, {1, 0}},
        {"beyond the edge: clamped", 1, 0.2f, {0, -2}, {0, -1}},
        {"half way up", 1, 0.2f, {0, 0.5f}, {0, 0.5f}},
        {"diagonal at the edge", 1, 0.2f, {-0.6f, 0.8f}, {-0.6f, 0.8f}},
        {"inside the dead zone", 1, 0.2f, {0.15f, 0.1f}, {0, 0}},
        {"just outside the dead zone", 1, 0.2f, {0.21f, 0}, {0.21f, 0}},
        {"twice the range", 2, 0, {1, 0}, {0.5f, 0}},
        {"twice the range, at its edge", 2, 0, {0, 2}, {0, 1}},
    };
    const Vec2 press{300, 360};
    long f = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        stick->handleRange = c.range;
        stick->deadZone = c.dead;
        // Each case takes three frames. The values are read after the press and the move, before
        // the release is played; f has to grow by three in step with the frames or the next case
        // would be scripted at the wrong time.
        script->TouchDown(f, 0, press).TouchMove(f + 1, 0, press + c.offset * radius).TouchUp(f + 2, 0, press);
        h.StepFrames(2);
        f += 2;
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-4f);
        // The knob sits where the values say, up to the end of its travel.
        Vec2 knob = KnobCentre() - press;
        // At range 2 with an offset of 1 this is 0.5 * 102.4 * 2 = 102.4 pixels, which is right
        // under the finger.
        EXPECT_NEAR(knob.x, c.expected.x * radius * c.range, 1e-2f);
        EXPECT_NEAR(knob.y, c.expected.y * radius * c.range, 1e-2f);
        h.StepFrames(1);
        ++f;
        // Exact zeros, since releasing resets the values instead of letting them run back over
        // several frames.
        EXPECT_EQ(stick->Horizontal(), 0.0f);
        EXPECT_EQ(stick->Vertical(), 0.0f);
        EXPECT_NEAR(KnobCentre().x, press.x, 1e-3f); // back in the middle of the (hidden) ring
        EXPECT_NEAR(KnobCentre().y, press.y, 1e-3f);
    }
}

TEST_F(JoystickTest, SnapAndSingleAxisOptions)
{
    stick->snapX = stick->snapY = true;
    const Vec2 press{300, 300};
    script->TouchDown(0, 0, press).TouchMove(1, 0, press + Vec2(0.3f, 0.9f) * radius) // mostly up
        .TouchMove(2, 0, press + Vec2(0.5f, -0.5f) * radius);                        // diagonal
    h.StepFrames(2);
    // Snapping gives whole steps for each axis: the small sideways part of a mostly upward push is
    // dropped, while an even diagonal sets both axes to full.
    EXPECT_EQ(stick->Direction(), Vec2(0, 1));
    h.StepFrames(1);
    EXPECT_EQ(stick->Direction(), Vec2(1, -1));

    stick->snapX = stick->snapY = false;
    stick->axisOptions = FloatingJoystick::AxisOptions::Horizontal;
    // The finger was never lifted, so this continues the same press. With snapping off, 0.5 passes
    // through unchanged and the upward 0.8 is dropped.
    script->TouchMove(3, 0, press + Vec2(0.5f, 0.8f) * radius);
    h.StepFrames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    EXPECT_EQ(stick->Vertical(), 0.0f);
}

TEST_F(UiFixture, PressGoesToTheTopMostRaycastTargetAndStaysWithIt)
{
    Canvas& back = MakeCanvas("Back");
    Canvas& front = MakeCanvas("Front");
    front.sortingOrder = 1;
    auto& under = MakeImage("Under", back.transform(), {400, 400}).gameObject().AddComponent<PointerLog>();
    RectTransform& overRt = MakeImage("Over", back.transform(), {200, 200});
    auto& over = overRt.gameObject().AddComponent<PointerLog>();
    // A label-like child that is not a target: presses on it go through to what lies below.
    MakeImage("Glass", front.transform(), {1000, 1000}).GetComponent<Image>()->raycastTarget = false;
    // A child without handlers: its press goes up to the parent that has them.
    MakeImage("Icon", overRt.transform(), {20, 20}, {60, 60});

    script->TouchDown(0, 0, {640, 360})          // centre: Over is later in the hierarchy, on top
        .TouchMove(1, 0, {900, 600})             // dragged far outside: still Over's
        .TouchUp(2, 0, {900, 600})               // released elsewhere: up, but no click
        .TouchDown(3, 1, {500, 220})             // inside Under only
        .TouchUp(4, 1, {505, 225})               // released over it: a click
        .TouchDown(5, 0, {700, 420})             // on the icon
        .TouchUp(6, 0, {700, 420});
    // Under covers 440 to 840 by 160 to 560 and Over 540 to 740 by 260 to 460, so (500, 220) hits
    // Under alone. The icon is centred on (700, 420).
    h.StepFrames(7);
    const std::vector<std::string> overExpected = {
        "down 0 640,360", "drag 0 900,600", "up 0 900,600", "down 0 700,420", "up 0 700,420", "click 0 700,420",
    };
    EXPECT_EQ(over.events, overExpected);
    // Lifting 5 pixels away on each axis still counts as a click and adds no drag.
    const std::vector<std::string> underExpected = {"down 1 500,220", "up 1 505,225", "click 1 505,225"};
    EXPECT_EQ(under.events, underExpected);
}

TEST_F(UiFixture, MouseButtonsArePointersAndTouchesAreNotDoubledAsMouse)
{
    Canvas& canvas = MakeCanvas();
    auto& log = MakeImage("Target", canvas.transform(), {400, 400}).gameObject().AddComponent<PointerLog>();
    // Mouse buttons get negative pointer ids, button 0 as -1 and button 1 as -2, so they cannot
    // clash with touches, which keep their own id from 0 up.
    script->MouseMove(0, {640, 360}, {0, 0}).MouseButton(0, 0, true)
        .MouseMove(1, {660, 380}, {20, 20})
        .MouseButton(2, 0, false)
        .MouseButton(3, 1, true).MouseButton(3, 1, false)
        .TouchDown(4, 0, {600, 300}).TouchUp(5, 0, {600, 300});
    h.StepFrames(7);
    // The first release is over the target but gives no click, because the mouse moved 20 pixels
    // on each axis while held. Button 1 goes down and up within one frame and still gives all
    // three events. The touch adds its own three lines and none under a mouse id.
    const std::vector<std::string> expected = {
        "down -1 640,360", "drag -1 660,380", "up -1 660,380", // dragged: no click
        "down -2 660,380", "up -2 660,380",  "click -2 660,380",
        "down 0 600,300",  "up 0 600,300",   "click 0 600,300",
    };
    EXPECT_EQ(log.events, expected);
}
