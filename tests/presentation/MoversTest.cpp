// Billboards, spinners and the camera movers, headless on fixed frames.
#include "presentation/MoveCamera.h"
#include "presentation/Rotation.h"
#include "presentation/SimpleCameraMove.h"
#include "presentation/SimpleCameraScroll.h"
#include "presentation/Spin.h"
#include "presentation/billboard.h"
#include "presentation/rotate.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
// Steps billboards, spinners and camera movers through fixed frames and compares their transforms
// with angles and positions worked out beforehand. Directions are compared by the angle between
// them in degrees; the cosine is clamped because rounding can push it just past 1, where acos
// gives NaN. Input is queued first and takes effect in the next stepped frame, and the frame
// length is set wherever a rate per second is checked. The billboards share one static camera
// reference, which the fixture clears after each test.
float AngleBetween(const Vec3& a, const Vec3& b)
{
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

struct MoversTest : ::testing::Test
{
    SceneHarness h;
    Input& input() { return Input::Get(h.engine); }
    void Queue(const InputEvent& e) { input().Queue(e); }
    // This body runs before the harness member is destroyed, so the static reference is dropped
    // while the scene is still there.
    ~MoversTest() override { billboard::cam = nullptr; }
};

TEST_F(MoversTest, BillboardsFaceAwayFromTheOneSharedCamera)
{
    GameObject& camera = h.Create("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 10, -10});
    GameObject& full = h.Create("Marker");
    full.transform().SetPosition({5, 0, 4});
    full.AddComponent<billboard>();
    GameObject& upright = h.Create("Sign");
    upright.transform().SetPosition({-6, 1, 3});
    upright.AddComponent<billboard>().freeRotation = {0, 1, 0};
    h.StepFrames(1);

    const Vec3 cam = camera.transform().position();
    // Forward runs from the camera to the object, here along (5, -10, 14), not back toward the
    // camera.
    EXPECT_LT(AngleBetween(full.transform().forward(), full.transform().position() - cam), 0.05f)
        << "faces the camera fully, pitch included";
    const Vec3 away = upright.transform().position() - cam;
    EXPECT_NEAR(upright.transform().forward().y, 0.0f, 1e-5f) << "only yaws";
    EXPECT_NEAR(upright.transform().up().y, 1.0f, 1e-5f);
    // The height difference is dropped: from the camera at (0, 10, -10) to the sign at (-6, 1, 3)
    // is (-6, -9, 13), which leaves (-6, 0, 13).
    EXPECT_LT(AngleBetween(upright.transform().forward(), {away.x, 0.0f, away.z}), 0.05f);
    EXPECT_EQ(upright.GetComponent<billboard>()->lastAngles().x, 0.0f);

    // A second camera tagged later is not taken: the first billboard to start found the shared one.
    GameObject& other = h.Create("Other Camera");
    other.tag = "MainCamera";
    other.transform().SetPosition({0, 50, 50});
    GameObject& late = h.Create("Late");
    late.transform().SetPosition({0, 0, 0});
    late.AddComponent<billboard>();
    camera.transform().SetPosition({0, 0, -10});
    h.StepFrames(1);
    EXPECT_EQ(billboard::cam.get(), &camera.transform());
    // Turned by the other camera at (0, 50, 50), it would face along (0, -50, -50) instead of +z.
    EXPECT_LT(AngleBetween(late.transform().forward(), math::forward), 0.05f) << "faces away from (0, 0, -10)";

    // The camera's level goes away: the reference goes to none, and nothing turns.
    h.scene().DestroyImmediate(&camera);
    // Taken after the camera is gone and before the next frame, so a turn in that frame would
    // show.
    const Quat before = late.transform().rotation();
    h.StepFrames(1);
    // The other camera is still tagged, yet the billboards do not switch to it.
    EXPECT_FALSE(billboard::cam);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_FLOAT_EQ(glm::dot(late.transform().rotation(), before), 1.0f);
}

TEST_F(MoversTest, SpinnersTurnAtTheirRates)
{
    // Fifty frames then make exactly one second, so the angles below are the rates per second.
    h.frameDt = 1.0 / 50.0;
    GameObject& spin = h.Create("Spin");
    spin.AddComponent<Spin>();
    GameObject& wheel = h.Create("Wheel");
    wheel.AddComponent<Rotation>();
    GameObject& turner = h.Create("Turner");
    turner.AddComponent<rotate>().rot = {0, 0, 45};

    h.StepFrames(50); // one second
    EXPECT_LT(AngleBetween(spin.transform().forward(), math::FromEuler({0, 90, 0}) * math::forward), 0.01f)
        << "a quarter turn a second about its own vertical";
    EXPECT_LT(AngleBetween(turner.transform().right(), math::FromEuler({0, 0, 45}) * math::right), 0.01f);
    EXPECT_LT(AngleBetween(wheel.transform().right(), math::FromEuler({0, 0, -100}) * math::right), 0.01f)
        << "100 degrees a second, the negative way about z";

    h.StepFrames(130); // 3.6 seconds in all: one whole turn of the wheel
    EXPECT_LT(AngleBetween(wheel.transform().right(), math::right), 0.05f);
    EXPECT_NEAR(wheel.transform().forward().z, 1.0f, 1e-5f) << "only about z";

    h.engine.time.timeScale = 0.0f;
    const Quat still = spin.transform().rotation();
    h.StepFrames(20);
    // The absolute value is used because a quaternion and its negative are the same rotation.
    EXPECT_FLOAT_EQ(std::abs(glm::dot(spin.transform().rotation(), still)), 1.0f) << "paused: no frame time";
}

TEST_F(MoversTest, ScrollStepsHalfAUnitPerWheelFrameWhateverTheAmount)
{
    GameObject& cam = h.Create("Camera");
    // With the view pointing down, a step along the camera's forward shows up as a change in y
    // alone.
    cam.transform().SetEulerAngles({90, 0, 0}); // looking straight down
    cam.transform().SetPosition({0, 20, 0});
    cam.AddComponent<SimpleCameraScroll>();
    h.StepFrames(1);
    struct Case
    {
        float wheel;
        float height;
    } const cases[] = {{1.0f, 19.5f}, {0.1f, 19.0f}, {5.0f, 18.5f}, {0.0f, 18.5f}, {-3.0f, 19.0f}, {-0.2f, 19.5f}};
    // The heights build on one another, from 20. Only the sign of the wheel counts: 1.0, 0.1 and
    // 5.0 each go down by 0.5, 0 does nothing, and -3.0 and -0.2 each go up by 0.5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wheel);
        Queue(InputEvent::Scroll({0.0f, c.wheel}));
        h.StepFrames(1);
        EXPECT_NEAR(cam.transform().position().y, c.height, 1e-5f);
    }
    // The last wheel movement must not carry over into frames without one.
    h.StepFrames(3);
    EXPECT_NEAR(cam.transform().position().y, 19.5f, 1e-5f) << "nothing without the wheel";
}

TEST_F(MoversTest, DragPansOnlyWhileTheRightButtonIsHeld)
{
    GameObject& cam = h.Create("Camera");
    cam.AddComponent<SimpleCameraMove>();
    h.StepFrames(1);
    Queue(InputEvent::MouseMove({400, 300}, {50, 20}));
    Queue(InputEvent::MouseButton(0, true)); // the left button pans nothing
    h.StepFrames(1);
    EXPECT_EQ(cam.transform().position(), Vec3(0.0f));

    // Read from the input rather than assumed, so the test does not depend on how pixels are
    // scaled to axis values. The drag below repeats the same (50, 20) movement and so gives the
    // same values.
    const float mouseX = input().GetAxis("Mouse X"), mouseY = input().GetAxis("Mouse Y");
    ASSERT_NE(mouseX, 0.0f);
    Queue(InputEvent::MouseButton(0, false));
    Queue(InputEvent::MouseButton(1, true));
    Queue(InputEvent::MouseMove({450, 320}, {50, 20}));
    h.StepFrames(1);
    const Vec3 p = cam.transform().position();
    // An axis value of 5 would move the camera to x = -1.
    EXPECT_NEAR(p.x, -mouseX * 0.2f, 1e-5f) << "drag right moves the view left";
    EXPECT_NEAR(p.y, mouseY * 0.2f, 1e-5f);
    EXPECT_EQ(p.z, 0.0f);
    Queue(InputEvent::MouseButton(1, false));
    Queue(InputEvent::MouseMove({500, 340}, {50, 20}));
    h.StepFrames(1);
    // The release is queued before the movement in the same frame, so that movement no longer
    // pans.
    EXPECT_EQ(cam.transform().position(), p);
}

TEST_F(MoversTest, MoveCameraSlidesInItsOwnPlaneAtThreeUnitsASecond)
{
    h.frameDt = 1.0 / 50.0;
    GameObject& cam = h.Create("Camera");
    cam.transform().SetEulerAngles({0, 90, 0}); // its right is world -z or +z, its up world +y
    cam.AddComponent<MoveCamera>();
    // Queued once, the axis holds its value through all fifty frames: 3 x 1.0 x 1 s = 3 units
    // right and 3 x -0.5 x 1 s = -1.5 units up.
    Queue(InputEvent::Axis("Horizontal", 1.0f));
    Queue(InputEvent::Axis("Vertical", -0.5f));
    h.StepFrames(50);
    const Vec3 expected = cam.transform().right() * 3.0f + cam.transform().up() * -1.5f;
    EXPECT_NEAR(glm::distance(cam.transform().position(), expected), 0.0f, 1e-3f);
    h.engine.time.timeScale = 0.0f;
    h.StepFrames(10);
    // The axes are still held here; it is the zero time scale that stops the camera.
    EXPECT_NEAR(glm::distance(cam.transform().position(), expected), 0.0f, 1e-3f) << "paused";
}
} // namespace
} // namespace ft
