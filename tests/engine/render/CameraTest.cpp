// Camera maths, headless: projections of known points, rays, viewport rectangles, main camera.
#include "engine/render/Camera.h"

#include "engine/render/Screen.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft {
namespace {
// A failure is reported at the lines in here and not at the caller's, so table tests need their
// SCOPED_TRACE to tell which row went wrong.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraTest : ::testing::Test
{
    SceneHarness h;
    // The scene in the harness owns the camera. It is left without a tag, which the main camera
    // test relies on.
    Camera* camera = nullptr;
    void SetUp() override
    {
        // The screen size is shared by the whole program, so it is set before each test and put
        // back in TearDown. The expected pixels below assume 800 x 600.
        Screen::SetSize(800, 600);
        camera = &h.Create("Camera").AddComponent<Camera>();
    }
    void TearDown() override { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }
};

TEST_F(CameraTest, PerspectiveProjectsKnownPointsToPixels)
{
    // 90 degrees vertical on an 800 x 600 screen: at distance d the view is 2d tall, 2d * 4/3 wide.
    camera->fieldOfView = 90.0f;
    // Screen points count pixels from the bottom left with y upwards, and z holds the distance
    // along the view direction. For {-1, -1, 2} the half view is 2.667 wide and 2 tall, so x = 400
    // - 400 / 2.667 = 250 and y = 300 - 300 / 2 = 150.
    struct Case
    {
        const char* name;
        Vec3 position, euler, world, screen;
    } const cases[] = {
        {"straight ahead lands in the centre", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {400, 300, 10}},
        {"right edge of the view", {0, 0, 0}, {0, 0, 0}, {40.0f / 3.0f, 0, 10}, {800, 300, 10}},
        {"half-way up", {0, 0, 0}, {0, 0, 0}, {0, 5, 10}, {400, 450, 10}},
        {"left and down, nearer", {0, 0, 0}, {0, 0, 0}, {-1, -1, 2}, {250, 150, 2}},
        {"behind the camera has negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -3}, {400, 300, -3}},
        {"moved camera", {5, 2, -10}, {0, 0, 0}, {5, 2, 0}, {400, 300, 10}},
        // Yaw 90 looks along +x; +z is then on the camera's left.
        {"turned right", {0, 0, 0}, {0, 90, 0}, {10, 0, 5}, {250, 300, 10}},
        // Pitch 90 looks straight down; world +x stays right, world +z becomes screen up.
        {"looking down", {0, 10, 0}, {90, 0, 0}, {0, 0, 5}, {400, 450, 10}},
        {"looking down, right", {0, 10, 0}, {90, 0, 0}, {5, 0, 0}, {550, 300, 10}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        camera->transform().SetPosition(c.position);
        camera->transform().SetEulerAngles(c.euler);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        // Viewport points are the same results divided by the screen size, while the depth stays
        // in world units. The tolerance is tighter because the range is 0 to 1 and not hundreds of
        // pixels.
        ExpectNear(camera->WorldToViewportPoint(c.world), {c.screen.x / 800.0f, c.screen.y / 600.0f, c.screen.z},
                   1e-4f);
    }
}

TEST_F(CameraTest, OrthographicProjectsWithoutPerspective)
{
    camera->orthographic = true;
    // The size is half the view's height, so one unit is 60 pixels whatever the distance.
    camera->orthographicSize = 5.0f; // 10 tall, 13.33 wide at any distance
    camera->transform().SetPosition({0, 0, -10});
    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {400, 300, 10});
    ExpectNear(camera->WorldToScreenPoint({20.0f / 3.0f, 5, 0}), {800, 600, 10});
    // The offset of -10/3 is half of the 6.667 half width, which gives 400 - 200 = 200. The depth
    // is 30 + 10 = 40, as the camera stands at z = -10.
    ExpectNear(camera->WorldToScreenPoint({-10.0f / 3.0f, -2.5f, 30}), {200, 150, 40});
    // The same offset at another depth lands on the same pixel.
    EXPECT_NEAR(camera->WorldToScreenPoint({1, 1, 0}).x, camera->WorldToScreenPoint({1, 1, 50}).x, 1e-3f);
}

TEST_F(CameraTest, RaysThroughTheScreen)
{
    camera->transform().SetPosition({1, 2, 3});
    camera->transform().SetEulerAngles({20, 40, 0});
    Vec3 forward = camera->transform().forward();

    Ray centre = camera->ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.direction, forward, 1e-5f);
    // Rays begin on the near plane and not at the camera's position, so distances along them are
    // shorter by that offset.
    ExpectNear(centre.origin, Vec3(1, 2, 3) + forward * camera->nearClipPlane, 1e-5f);

    // A ray through any pixel passes through every point that projects to that pixel.
    Vec3 target{4, -1, 12};
    // The projected point keeps its depth in z. ScreenToWorldPoint needs that depth to get back to
    // the target, since the pixel alone only fixes a line.
    Vec3 s = camera->WorldToScreenPoint(target);
    Ray r = camera->ScreenPointToRay(s);
    // The direction has length 1, so the dot product is the distance to the point of the ray
    // closest to the target. If the ray misses the target, that point differs from it.
    float along = glm::dot(target - r.origin, r.direction);
    ExpectNear(r.GetPoint(along), target, 1e-3f);
    ExpectNear(camera->ScreenToWorldPoint(s), target, 1e-3f);

    camera->orthographic = true;
    // Without perspective all rays run parallel to the view direction and only their origins
    // differ. The ray for viewport (0, 0) must therefore start in the bottom left corner of the
    // near plane.
    Ray corner = camera->ViewportPointToRay({0, 0, 0});
    ExpectNear(corner.direction, forward, 1e-5f);
    ExpectNear(camera->WorldToViewportPoint(corner.origin), {0, 0, camera->nearClipPlane}, 1e-4f);
}

TEST_F(CameraTest, ViewportRectangles)
{
    struct Case
    {
        const char* name;
        int screenW, screenH;
        Rect rect, pixels;
    } const cases[] = {
        {"full screen", 800, 600, {0, 0, 1, 1}, {0, 0, 800, 600}},
        {"right half", 800, 600, {0.5f, 0, 0.5f, 1}, {400, 0, 400, 600}},
        {"hanging off the right edge is clipped", 800, 600, {0.75f, 0, 0.5f, 1}, {600, 0, 200, 600}},
        {"starting left of the screen is clipped", 800, 600, {-0.25f, 0, 0.5f, 1}, {0, 0, 200, 600}},
        // A 1500 x 1000 screen showing a 1500 x 900 picture, centred.
        {"letterboxed", 1500, 1000, {0, 0.05f, 1, 0.9f}, {0, 50, 1500, 900}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Screen::SetSize(c.screenW, c.screenH);
        camera->rect = c.rect;
        Rect p = camera->pixelRect();
        EXPECT_NEAR(p.x, c.pixels.x, 1e-3f);
        EXPECT_NEAR(p.y, c.pixels.y, 1e-3f);
        EXPECT_NEAR(p.width, c.pixels.width, 1e-3f);
        EXPECT_NEAR(p.height, c.pixels.height, 1e-3f);
        EXPECT_EQ(camera->pixelWidth(), static_cast<int>(c.pixels.width));
        EXPECT_EQ(camera->pixelHeight(), static_cast<int>(c.pixels.height));
        // The aspect comes from the clipped rectangle: 200 / 600 and not 400 / 600 for the two
        // clipped rows. Using the unclipped size would distort the picture.
        EXPECT_NEAR(camera->aspect(), c.pixels.width / c.pixels.height, 1e-5f);
        // The point straight ahead lands in the middle of the camera's own rectangle.
        Vec3 ahead = camera->WorldToScreenPoint(camera->transform().position() + camera->transform().forward() * 7.0f);
        // Screen points stay relative to the whole screen and not to the camera's part of it. For
        // the rectangle clipped on the right, the middle is 600 + 200 / 2 = 700.
        EXPECT_NEAR(ahead.x, c.pixels.x + c.pixels.width / 2, 1e-2f);
        EXPECT_NEAR(ahead.y, c.pixels.y + c.pixels.height / 2, 1e-2f);
    }
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera)
{
    EXPECT_EQ(Camera::Main(h.scene()), nullptr) << "an untagged camera is not the main camera";
    GameObject& first = h.Create("Player Camera");
    first.tag = "MainCamera";
    Camera& a = first.AddComponent<Camera>();
    GameObject& second = h.Create("Second");
    second.tag = "MainCamera";
    Camera& b = second.AddComponent<Camera>();
    // Both tagged cameras are enabled here, and the one created first is chosen.
    EXPECT_EQ(Camera::Main(h.scene()), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.scene()), &b);
    // A camera drops out in two ways: the first by disabling its component, the second by
    // deactivating the object that holds it.
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(h.scene()), nullptr);
    EXPECT_EQ(Camera::AllCameras(h.scene()).size(), 1u); // only the untagged one is left drawing
}
} // namespace
} // namespace ft
