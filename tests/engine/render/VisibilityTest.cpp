// Which renderers the cameras see, computed every frame without any GPU.
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "harness/SceneHarness.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ft {
namespace {
// Checks the visibility flag that a frame leaves on a MeshRenderer, with no window or GPU, against
// view limits worked out by hand. The fixture sets an 800 x 600 screen, a 60-degree camera at the
// origin looking along +z, and a unit cube. SeenAt moves the cube, steps one frame and reads the
// flag, so its answer reflects the cameras, layers and scale set before the call. The screen size
// is static state that outlives the fixture, which is why TearDown restores the defaults.
struct VisibilityTest : ::testing::Test
{
    SceneHarness h;
    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    void SetUp() override
    {
        Screen::SetSize(800, 600);
        GameObject& cam = h.Create("Camera");
        camera = &cam.AddComponent<Camera>();
        // This is the full vertical angle: its half, 30 degrees, gives the top limit directly and
        // the side limits after multiplying by the 4:3 aspect.
        camera->fieldOfView = 60.0f;
        camera->farClipPlane = 100.0f;
        GameObject& b = h.Create("Box");
        b.AddComponent<MeshFilter>().mesh = Mesh::Primitive("cube");
        box = &b.AddComponent<MeshRenderer>();
    }
    void TearDown() override { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }
    bool SeenAt(const Vec3& p)
    {
        box->transform().SetPosition(p);
        // The flag is worked out during a frame, so without this step it could still hold the
        // answer for the old position.
        h.StepFrames(1);
        return box->isVisible();
    }
};

TEST_F(VisibilityTest, UnitBoxJustInsideAndJustOutsideTheView)
{
    // The right plane passes x = z * tan(half horizontal angle). A unit box leaves the view when
    // its nearest-left corner (x - 0.5, z + 0.5) crosses it.
    const float tanHalf = std::tan(30.0f * math::deg2Rad) * (800.0f / 600.0f);
    const float z = 10.0f;
    // With z = 10 the far face of the box lies at 10.5, where the view is widest for it: 10.5 *
    // 0.7698 + 0.5 = 8.58 to the side and 10.5 * 0.5774 + 0.5 = 6.56 upwards. The cases step 0.01
    // to either side of these centres.
    const float rightLimit = (z + 0.5f) * tanHalf + 0.5f;
    const float topLimit = (z + 0.5f) * std::tan(30.0f * math::deg2Rad) + 0.5f;
    struct Case
    {
        const char* name;
        Vec3 position;
        bool seen;
    } const cases[] = {
        {"ahead", {0, 0, z}, true},
        {"just inside the right edge", {rightLimit - 0.01f, 0, z}, true},
        {"just outside the right edge", {rightLimit + 0.01f, 0, z}, false},
        {"just inside the left edge", {-rightLimit + 0.01f, 0, z}, true},
        {"just outside the left edge", {-rightLimit - 0.01f, 0, z}, false},
        {"just inside the top edge", {0, topLimit - 0.01f, z}, true},
        {"just outside the top edge", {0, topLimit + 0.01f, z}, false},
        {"just before the far plane", {0, 0, 100.49f}, true},
        {"just beyond the far plane", {0, 0, 100.51f}, false},
        {"behind the camera", {0, 0, -5}, false},
        {"straddling the camera", {0, 0, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeenAt(c.position), c.seen);
        // The same bounds are put to the camera directly, so the frame's flag and the camera's own
        // test must agree.
        EXPECT_EQ(camera->IsVisible(box->bounds()), c.seen);
    }
}

TEST_F(VisibilityTest, AnyEnabledCameraCounts)
{
    EXPECT_FALSE(SeenAt({0, 0, -20}));
    GameObject& back = h.Create("Rear view");
    back.transform().SetEulerAngles({0, 180, 0});
    Camera& rear = back.AddComponent<Camera>();
    EXPECT_TRUE(SeenAt({0, 0, -20})) << "the rear camera sees it";
    rear.SetEnabled(false);
    EXPECT_FALSE(SeenAt({0, 0, -20}));
    // The object goes inactive before the camera is enabled again, so the component's own flag is
    // on and the inactive object alone must rule the camera out.
    back.SetActive(false);
    rear.SetEnabled(true);
    EXPECT_FALSE(SeenAt({0, 0, -20})) << "a camera on an inactive object draws nothing";
}

TEST_F(VisibilityTest, DisabledRenderersHiddenLayersAndTransformsCount)
{
    ASSERT_TRUE(SeenAt({0, 0, 10}));
    box->SetEnabled(false);
    EXPECT_FALSE(box->isVisible()) << "disabling clears the flag at once";
    h.StepFrames(1);
    EXPECT_FALSE(box->isVisible());
    // Enabled again before the layer check, otherwise the box would stay hidden whatever the mask
    // says.
    box->SetEnabled(true);

    box->gameObject().SetLayer(8);
    // Clears bit 8 and leaves the other bits set. The -1 further down sets every bit again, so the
    // box can stay on layer 8 for the remaining checks.
    camera->cullingMask = ~(1 << 8);
    EXPECT_FALSE(SeenAt({0, 0, 10})) << "the camera does not draw layer 8";
    camera->cullingMask = -1;

    // Bounds follow scale: a box scaled 4x reaches into the view from where a unit box would not.
    const float outside = (10.5f) * std::tan(30.0f * math::deg2Rad) * (800.0f / 600.0f) + 1.0f;
    EXPECT_FALSE(SeenAt({outside, 0, 10}));
    box->transform().SetLocalScale({4, 1, 1});
    EXPECT_TRUE(SeenAt({outside, 0, 10}));
    EXPECT_NEAR(box->bounds().extents.x, 2.0f, 1e-5f);

    // A renderer without a mesh has an empty box at its position.
    MeshRenderer& empty = h.Create("Empty").AddComponent<MeshRenderer>();
    empty.transform().SetPosition({0, 0, 5});
    h.StepFrames(1);
    EXPECT_TRUE(empty.isVisible());
    EXPECT_EQ(empty.bounds().extents, Vec3(0.0f));
}

TEST_F(VisibilityTest, LevelShorthandMovesTheMeshToAFilter)
{
    // "MeshRenderer" with "mesh": "sphere" and no MeshFilter, as a level may write it.
    GameObject& o = h.Create("Ball");
    // The mesh is assigned before the batch closes, and the filter is expected right after
    // EndBatch, without a frame in between.
    h.scene().BeginBatch();
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Primitive("sphere");
    h.scene().EndBatch();
    MeshFilter* filter = o.GetComponent<MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->mesh, Mesh::Primitive("sphere"));
    EXPECT_EQ(r.mesh, nullptr);
    // Compares addresses, so Primitive has to hand out the same mesh object each time it is asked
    // for "sphere".
    EXPECT_EQ(r.drawnMesh(), Mesh::Primitive("sphere").get());
    EXPECT_EQ(h.scene().System<RenderSystem>().lastFrame().drawCalls, 0) << "headless draws nothing";
}
} // namespace
} // namespace ft
