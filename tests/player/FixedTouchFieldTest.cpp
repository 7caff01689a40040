// The touch look field on a real canvas: pointer events from the input's touch list, one frame's
// movement per frame, and the finger it follows when other fingers come and go.
#include "PlayerFixture.h"

#include <functional>

namespace ft
{
namespace
{
using T = InputEvent::Type;
constexpr Vec2 onPanel{1000.0f, 300.0f}; // right half of the 1280 x 720 screen
constexpr Vec2 onStick{200.0f, 300.0f};  // left half
} // namespace

TEST_F(PlayerTest, TouchFieldReportsEachFramesMovementStartingFromThePressPosition)
{
    FixedTouchField& field = TouchControls();
    Steps(3);
    EXPECT_FALSE(field.Pressed);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f)) << "no drift while not pressed";

    Finger(T::TouchDown, 0, onPanel);
    Steps(1);
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.PointerOld, onPanel);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f));

    Finger(T::TouchMove, 0, onPanel + Vec2(12.0f, 5.0f));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(12.0f, 5.0f)) << "measured from the press position";
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f)) << "a frame without movement";
    Finger(T::TouchMove, 0, onPanel + Vec2(2.0f, -40.0f));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(-10.0f, -45.0f));

    Finger(T::TouchUp, 0, onPanel + Vec2(2.0f, -40.0f));
    Steps(2);
    EXPECT_FALSE(field.Pressed);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f));
}

TEST_F(PlayerTest, TouchFieldFollowsTheMouseWhenPressedWithTheMouseButton)
{
    FixedTouchField& field = TouchControls();
    input().Queue(InputEvent::MouseMove(onPanel, Vec2(0.0f)));
    Steps(1);
    input().Queue(InputEvent::MouseButton(0, true));
    Steps(1);
    ASSERT_TRUE(field.Pressed);
    input().Queue(InputEvent::MouseMove(onPanel + Vec2(-30.0f, 8.0f), Vec2(-30.0f, 8.0f)));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(-30.0f, 8.0f));
    input().Queue(InputEvent::MouseButton(0, false));
    Steps(2);
    EXPECT_FALSE(field.Pressed);
}

TEST_F(PlayerTest, LiftingTheStickFingerLeavesTheLookFingerTrackedWithoutAJump)
{
    FixedTouchField& field = TouchControls();
    Finger(T::TouchDown, 0, onStick); // the stick finger first
    Steps(1);
    Finger(T::TouchDown, 1, onPanel); // then the look finger
    Steps(1);
    ASSERT_TRUE(field.Pressed);

    Finger(T::TouchUp, 0, onStick);
    Steps(1);
    EXPECT_TRUE(field.Pressed) << "the stick's finger lifts on the stick, not on the panel";
    EXPECT_EQ(field.TouchDist, Vec2(0.0f));
    Steps(1); // the ended finger has left the list: the look finger is now its only entry
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f));

    Finger(T::TouchMove, 1, onPanel + Vec2(7.0f, 0.0f));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(7.0f, 0.0f)) << "the look finger's own movement";
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f));

    // The stick finger comes back: it takes the free id 0 but is listed after the look finger,
    // so list index 1 now holds the stick finger.
    Finger(T::TouchDown, 0, onStick);
    Steps(1);
    ASSERT_EQ(input().touchCount(), 2);
    ASSERT_EQ(input().GetTouch(1).fingerId, 0);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f)) << "the stick finger's press does not move the view";
    Finger(T::TouchMove, 0, onStick + Vec2(0.0f, 80.0f));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f)) << "steering does not look";
    Finger(T::TouchMove, 1, onPanel + Vec2(7.0f, -3.0f));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(0.0f, -3.0f));
}

TEST_F(PlayerTest, TheFirstFingerOnThePanelKeepsTheLookUntilItLifts)
{
    // Another pointer lands on the panel while the look finger rests there, drags and lifts.
    struct Case
    {
        const char* name;
        std::function<void(PlayerTest&)> press, drag, lift;
    } const cases[] = {
        {"a second finger",
         [](PlayerTest& t) { t.Finger(T::TouchDown, 1, onPanel + Vec2(100.0f, 0.0f)); },
         [](PlayerTest& t) { t.Finger(T::TouchMove, 1, onPanel + Vec2(150.0f, 30.0f)); },
         [](PlayerTest& t) { t.Finger(T::TouchUp, 1, onPanel + Vec2(150.0f, 30.0f)); }},
        {"the mouse button",
         [](PlayerTest& t) {
             t.input().Queue(InputEvent::MouseMove(onPanel + Vec2(-100.0f, 0.0f), Vec2(0.0f)));
             t.input().Queue(InputEvent::MouseButton(0, true));
         },
         [](PlayerTest& t) { t.input().Queue(InputEvent::MouseMove(onPanel + Vec2(-60.0f, 0.0f), Vec2(40.0f, 0.0f))); },
         [](PlayerTest& t) { t.input().Queue(InputEvent::MouseButton(0, false)); }},
    };
    FixedTouchField& field = TouchControls();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Finger(T::TouchDown, 0, onPanel);
        Steps(1);
        ASSERT_TRUE(field.Pressed);

        c.press(*this);
        Steps(1);
        EXPECT_EQ(field.TouchDist, Vec2(0.0f)) << "the press does not take the look over";
        c.drag(*this);
        Steps(1);
        EXPECT_EQ(field.TouchDist, Vec2(0.0f)) << "its drag does not look";
        c.lift(*this);
        Steps(1);
        EXPECT_TRUE(field.Pressed) << "its lift does not stop the look finger";
        Finger(T::TouchMove, 0, onPanel + Vec2(20.0f, -4.0f));
        Steps(1);
        EXPECT_EQ(field.TouchDist, Vec2(20.0f, -4.0f)) << "the look finger still looks";

        Finger(T::TouchUp, 0, onPanel + Vec2(20.0f, -4.0f));
        Steps(2);
        EXPECT_FALSE(field.Pressed) << "the look finger's own lift ends it";
        EXPECT_EQ(field.TouchDist, Vec2(0.0f));
    }
}

TEST_F(PlayerTest, AfterTheLookFingerLiftsAnotherFingerCanLook)
{
    FixedTouchField& field = TouchControls();
    Finger(T::TouchDown, 0, onPanel);
    Steps(1);
    Finger(T::TouchDown, 1, onPanel + Vec2(100.0f, 0.0f)); // ignored: finger 0 looks
    Steps(1);
    Finger(T::TouchUp, 0, onPanel);
    Steps(2);
    ASSERT_FALSE(field.Pressed);
    Finger(T::TouchUp, 1, onPanel + Vec2(100.0f, 0.0f));
    Steps(2);
    Finger(T::TouchDown, 1, onPanel + Vec2(50.0f, 0.0f));
    Steps(1);
    EXPECT_TRUE(field.Pressed);
    Finger(T::TouchMove, 1, onPanel + Vec2(60.0f, 0.0f));
    Steps(1);
    EXPECT_EQ(field.TouchDist, Vec2(10.0f, 0.0f));

    // Switched off mid-drag (no lift arrives): back on, it waits for a new press.
    field.SetEnabled(false);
    Steps(1);
    Finger(T::TouchUp, 1, onPanel + Vec2(60.0f, 0.0f));
    Steps(2);
    field.SetEnabled(true);
    Steps(1);
    EXPECT_FALSE(field.Pressed);
    Finger(T::TouchDown, 0, onPanel);
    Steps(1);
    EXPECT_TRUE(field.Pressed);
}
} // namespace ft
