/*
 * Tests how raw input events turn into axes, buttons, keys, mouse state and touches. Each test
 * schedules events by frame number on a scripted source, steps the scene and reads the state left
 * by the last frame. The first step is frame 0, so an event given for frame n is visible after n +
 * 1 steps. Key-driven axes change by a fixed amount per frame, which lets the expected values be
 * written as multiples of one constant.
 */
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

using namespace ft;

namespace
{
struct InputTest : ::testing::Test
{
    SceneHarness h;
    Input& input = Input::Get(h.engine);
    // Not owned: the source belongs to input once SetSource has taken it, and this pointer stays
    // useful only while that source is installed.
    ScriptedInput* script = nullptr;

    InputTest()
    {
        auto s = std::make_unique<ScriptedInput>();
        // Taken before the move, which leaves s null.
        script = s.get();
        input.SetSource(std::move(s));
    }
    /// Runs one frame and returns the named axis after it.
    float Step(const char* axis = "Horizontal")
    {
        h.StepFrames(1);
        return input.GetAxis(axis);
    }
};

// This is 0.046875, which a float holds exactly. An axis needs 1 / 0.046875 = 21.3 frames to reach
// full deflection, so it gets there in the 22nd.
constexpr float perFrame = 3.0f / 64.0f; // sensitivity and gravity 3 at 1/64 s frames
} // namespace

TEST_F(InputTest, KeyAxisRisesBySensitivityAndFallsByGravity)
{
    script->KeyDown(0, KeyCode::D).KeyUp(29, KeyCode::D);
    EXPECT_FLOAT_EQ(Step(), perFrame);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Step(), 2 * perFrame);
    h.StepFrames(27); // 29 frames held (0..28): past full deflection at 22
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_FLOAT_EQ(Step(), 1.0f - perFrame); // released in frame 29
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Step(), 1.0f - 2 * perFrame);
    // With the two steps above this makes 27 frames of falling, more than the 22 needed, so the
    // axis must stop at zero and not run on below it.
    h.StepFrames(25);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, ReversingSnapsThroughZeroOnlyWhereTheAxisSnaps)
{
    // "Horizontal" snaps; a copy of it without snap glides back through zero.
    std::vector<AxisDef> table = DefaultAxes();
    // Relies on "Horizontal" being the first entry of the default table, since the copy needs its
    // keys.
    AxisDef glide = table[0];
    glide.name = "Glide";
    glide.snap = false;
    table.push_back(glide);
    input.SetAxes(table);

    // The release and the opposite press share frame 8, so there is no frame without input between
    // the two directions.
    script->KeyDown(0, KeyCode::RightArrow).KeyUp(8, KeyCode::RightArrow).KeyDown(8, KeyCode::LeftArrow);
    h.StepFrames(8);
    ASSERT_FLOAT_EQ(input.GetAxis("Horizontal"), 8 * perFrame);
    ASSERT_FLOAT_EQ(input.GetAxis("Glide"), 8 * perFrame);
    h.StepFrames(1);
    // Both axes stand at 8 x 0.046875 = 0.375. The snapping one drops to zero and takes its first
    // step the other way, giving -0.046875, while the other only loses one step and reads
    // 0.328125.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -perFrame);
    EXPECT_FLOAT_EQ(input.GetAxis("Glide"), 7 * perFrame);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputTest, AlternativeKeysAndOpposingKeys)
{
    // WASD drive the same axis as the arrows; both directions held read as no input.
    script->KeyDown(0, KeyCode::W).KeyDown(2, KeyCode::DownArrow);
    EXPECT_FLOAT_EQ(Step("Vertical"), perFrame);
    EXPECT_FLOAT_EQ(Step("Vertical"), 2 * perFrame);
    EXPECT_FLOAT_EQ(Step("Vertical"), perFrame); // gravity while both are held
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, PauseAndCancelAreApartSoTheBackKeyNeverPauses)
{
    struct Case
    {
        KeyCode key;
        bool pause, cancel;
    } const cases[] = {
        {KeyCode::P, true, false},
        {KeyCode::JoystickButton6, true, false}, // a controller's Start
        {KeyCode::Escape, false, true},           // also the phone's back key
        {KeyCode::JoystickButton1, false, true},
    };
    // Script frames count from the start of the test, not of the case. Each case takes two, the
    // press and the release, so the second case uses frames 2 and 3 and starts with no key held.
    int frame = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(KeyCodeName(c.key)));
        script->KeyDown(frame, c.key).KeyUp(frame + 1, c.key);
        h.StepFrames(1);
        EXPECT_EQ(input.GetButtonDown("Pause"), c.pause);
        EXPECT_EQ(input.GetButtonDown("Cancel"), c.cancel);
        h.StepFrames(1);
        frame += 2;
    }
}

TEST_F(InputTest, ButtonsAndKeysHaveHeldDownAndUpFrames)
{
    script->KeyDown(0, KeyCode::Space).KeyUp(2, KeyCode::Space).MouseButton(3, 0, true).KeyDown(4, KeyCode::E);
    struct Expect { bool held, down, up; };
    // One row per frame. In frame 2 the key is already up, so held is false in the same frame in
    // which the release is reported.
    const Expect jump[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (int f = 0; f < 4; ++f)
    {
        SCOPED_TRACE(f);
        h.StepFrames(1);
        EXPECT_EQ(input.GetButton("Jump"), jump[f].held);
        EXPECT_EQ(input.GetButtonDown("Jump"), jump[f].down);
        EXPECT_EQ(input.GetButtonUp("Jump"), jump[f].up);
        EXPECT_EQ(input.GetKey(KeyCode::Space), jump[f].held);
    }
    // The last pass of the loop ran frame 3, in which the mouse button was pressed, so these lines
    // still read that frame.
    EXPECT_TRUE(input.GetButtonDown("Fire1")); // left mouse button
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0));
    h.StepFrames(1);
    EXPECT_TRUE(input.GetKeyDown(KeyCode::E));
    EXPECT_EQ(static_cast<int>(KeyCode::E), 101);
    // The button was never released. Its press is a one-frame edge and is over although it is
    // still held.
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Mouse0));
}

TEST_F(InputTest, MouseAndControllerAxes)
{
    script->MouseMove(0, {100, 100}, {0, 0})
        .MouseMove(1, {120, 90}, {20, -10})
        .Scroll(1, {0, 2})
        .Joystick(1, 0, 0.1f)  // inside the 0.19 dead zone
        .Joystick(1, 1, -1.0f) // fully up on the stick
        .Joystick(2, 0, 0.595f);
    // Ends on frame 1. The first mouse event carries no movement, so the readings come from the
    // second alone.
    h.StepFrames(2);
    // Mouse movement and scrolling are scaled by a tenth: 20 pixels read 2.0, -10 read -1.0 and a
    // scroll of 2 reads 0.2.
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(input.GetAxis("Joystick X"), 0.0f);
    // The stick reports up as -1, and the axis turns the sign round so that up is positive. It
    // also arrives in one frame, without the smoothing that keys get.
    EXPECT_FLOAT_EQ(input.GetAxis("Joystick Y"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f); // the stick also drives the movement axes
    EXPECT_EQ(input.mousePosition(), Vec3(120, 90, 0));
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f); // movement is per frame
    // (0.595 - 0.19) / (1 - 0.19) = 0.405 / 0.81 = 0.5.
    EXPECT_NEAR(input.GetAxis("Joystick X"), 0.5f, 1e-6f); // rescaled past the dead zone
}

TEST_F(InputTest, ScriptedAxisOverridesUntilReleased)
{
    script->SetAxis(0, "Horizontal", 0.25f).KeyDown(1, KeyCode::D).ReleaseAxis(2, "Horizontal");
    EXPECT_FLOAT_EQ(Step(), 0.25f);
    // Nothing sets the axis in this frame. The override lasts until it is released and hides the
    // key pressed here.
    EXPECT_FLOAT_EQ(Step(), 0.25f);
    EXPECT_FLOAT_EQ(Step(), 2 * perFrame); // the key has been smoothing underneath since frame 1
}

TEST_F(InputTest, UnknownAxisIsReportedOnceAndReadsZero)
{
    h.ExpectError("no axis or button named \"Horizontl\"");
    h.StepFrames(1);
    EXPECT_EQ(input.GetAxis("Horizontl"), 0.0f);
    EXPECT_FALSE(input.GetButton("Horizontl"));
    // GetAxis and GetButton both looked up the unknown name, yet they share a single report.
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Horizontl"), 1);
}

TEST_F(InputTest, TouchPhasesAndTheMouseFollowingTheFirstFinger)
{
    script->TouchDown(0, 0, {100, 200})
        .TouchDown(1, 1, {900, 300})
        .TouchMove(2, 1, {910, 320})
        .TouchUp(3, 0, {100, 200});
    // One row per frame. Where the count is 1 the second phase is filler and is not checked. A
    // lifted finger still counts in the frame it ends, which is why frame 3 has two touches and
    // frame 4 has one.
    struct Frame { int count; TouchPhase first; TouchPhase second; } const frames[] = {
        {1, TouchPhase::Began, TouchPhase::Began},
        {2, TouchPhase::Stationary, TouchPhase::Began},
        {2, TouchPhase::Stationary, TouchPhase::Moved},
        {2, TouchPhase::Ended, TouchPhase::Stationary},
        {1, TouchPhase::Stationary, TouchPhase::Stationary},
    };
    for (size_t f = 0; f < std::size(frames); ++f)
    {
        SCOPED_TRACE(f);
        h.StepFrames(1);
        ASSERT_EQ(input.touchCount(), frames[f].count);
        EXPECT_EQ(input.GetTouch(0).phase, frames[f].first);
        if (frames[f].count > 1)
        {
            EXPECT_EQ(input.GetTouch(1).phase, frames[f].second);
        }
        if (f == 0)
        {
            EXPECT_TRUE(input.GetMouseButtonDown(0));
            EXPECT_EQ(input.mousePosition(), Vec3(100, 200, 0));
        }
        if (f == 2)
        {
            // From (900, 300) to (910, 320).
            EXPECT_EQ(input.GetTouch(1).deltaPosition, Vec2(10, 20));
        }
        if (f == 3)
        {
            EXPECT_TRUE(input.GetMouseButtonUp(0));
        }
    }
    // The lifted finger is gone: the second one is now first, and the pointer follows it.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    // The second finger did not move in this frame, so the pointer takes its last known position.
    // Mouse button 1 stays up throughout, as a second finger does not act as another button.
    EXPECT_EQ(input.mousePosition(), Vec3(910, 320, 0));
    EXPECT_FALSE(input.GetMouseButton(1));
    EXPECT_EQ(input.GetTouch(5).fingerId, 0); // out of range: an empty touch, no crash
}

TEST_F(InputTest, AQuickTapIsSeenDownForOneFrameThenUp)
{
    // Both events fall in frame 0. Reporting them together would hide the touch from code that
    // looks for Began, so the lift is held back one frame and brings its own position, x = 52,
    // with it.
    script->TouchDown(0, 0, {50, 50}).TouchUp(0, 0, {52, 50});
    h.StepFrames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    h.StepFrames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(52, 50));
    h.StepFrames(1);
    EXPECT_EQ(input.touchCount(), 0);
}
