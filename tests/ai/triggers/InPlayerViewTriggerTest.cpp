// The player's camera seeing the agent: on screen, not behind the camera, not hidden behind
// scenery; the view box and its refresh points; a missing camera.
#include "TriggerTestKit.h"

#include "ai/behaviours/InPlayerViewTrigger.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct InPlayerViewTest : TriggerFixture
{
    GameObject* playerCamera = nullptr;

    /// The player's camera, 10 units behind the agent's spot, looking along +z.
    GameObject& MakeCamera()
    {
        GameObject& c = h.Create("PlayerCamera");
        c.tag = "MainCamera";
        c.transform().SetPosition({0, 0.5f, -10});
        c.AddComponent<Camera>();
        playerCamera = &c;
        return c;
    }
    /// A unit cube standing on the agent's spot.
    GameObject& MakeBody()
    {
        GameObject& body = h.Create("Body", &agent.agentObject.transform());
        body.transform().SetLocalPosition({0, 0.5f, 0});
        body.AddComponent<MeshFilter>().mesh = Mesh::Primitive("cube");
        body.AddComponent<MeshRenderer>();
        return body;
    }
    bool SeenAt(InPlayerViewTrigger& view, const Vec3& agentAt)
    {
        agent.agentObject.transform().SetPosition(agentAt);
        Physics::World(h.scene()).SyncTransforms();
        return Fires(view);
    }
};

TEST_F(InPlayerViewTest, SeenOnScreenUnlessBehindTheCameraOrHidden)
{
    MakeCamera();
    MakeBody();
    InPlayerViewTrigger& view = Probe<InPlayerViewTrigger>();
    Start();
    // At 10 units the screen is about 10.3 units wide either side of the centre line.
    struct Case
    {
        const char* name;
        Vec3 agentAt;
        bool seen;
    } const cases[] = {
        {"straight ahead", {0, 0, 0}, true},
        {"centre off screen, far corners on it", {10.66f, 0, 0}, true},
        {"wholly off to the right", {11.5f, 0, 0}, false},
        {"wholly off to the left", {-11.5f, 0, 0}, false},
        {"above the screen", {0, 7, 0}, false},
        {"behind the camera", {0, 0, -20}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeenAt(view, c.agentAt), c.seen);
    }

    GameObject& wall = Wall({0, 0.5f, -5}, 4.0f);
    EXPECT_FALSE(SeenAt(view, {0, 0, 0})) << "a wall between camera and agent";
    wall.SetLayer(8);
    agent.fsm.raycastLayers = static_cast<int>(~(1u << 8));
    EXPECT_TRUE(Fires(view)) << "walls off the agent's ray layers hide nothing";
    agent.fsm.raycastLayers = -1;
    EXPECT_TRUE(SeenAt(view, {5.0f, 0, 0})) << "beside the wall";

    playerCamera->transform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(SeenAt(view, {5.0f, 0, 0})) << "the camera looks the other way";
}

TEST_F(InPlayerViewTest, TheAgentsOwnCollidersHideNothingButScenerySeenThroughItDoes)
{
    MakeCamera();
    GameObject& body = MakeBody();
    body.AddComponent<BoxCollider>();
    InPlayerViewTrigger& view = Probe<InPlayerViewTrigger>();
    Start();
    EXPECT_TRUE(SeenAt(view, {0, 0, 0})) << "every ray meets the agent's own collider first";

    // A screen just in front of the cube hides all of it.
    Wall({0, 0.5f, -0.7f}, 3.0f, "Screen");
    EXPECT_FALSE(SeenAt(view, {0, 0, 0}));
}

TEST_F(InPlayerViewTest, AnAgentWithoutRenderersIsTestedAtItsOwnPosition)
{
    MakeCamera();
    InPlayerViewTrigger& view = Probe<InPlayerViewTrigger>();
    Start();
    EXPECT_TRUE(SeenAt(view, {0, 0.5f, 0}));
    // A post too small to hide a body, but it covers the single test point.
    Wall({0, 0.5f, -5}, 0.2f, "Post");
    EXPECT_FALSE(SeenAt(view, {0, 0.5f, 0}));
    EXPECT_TRUE(SeenAt(view, {1, 0.5f, 0}));
}

TEST_F(InPlayerViewTest, TheScreenEdgesAreOutside)
{
    Camera& camera = *MakeCamera().GetComponent<Camera>();
    InPlayerViewTrigger& view = Probe<InPlayerViewTrigger>();
    Start();
    const float w = static_cast<float>(Screen::width()), hgt = static_cast<float>(Screen::height());
    struct Case
    {
        const char* name;
        Vec2 pixel;
        bool seen;
    } const cases[] = {
        {"just inside the left edge", {0.5f, hgt / 2}, true},   {"just outside the left edge", {-0.5f, hgt / 2}, false},
        {"just inside the right edge", {w - 0.5f, hgt / 2}, true}, {"just outside the right edge", {w + 0.5f, hgt / 2}, false},
        {"just inside the bottom", {w / 2, 0.5f}, true},          {"just outside the bottom", {w / 2, -0.5f}, false},
        {"just inside the top", {w / 2, hgt - 0.5f}, true},       {"just outside the top", {w / 2, hgt + 0.5f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeenAt(view, camera.ScreenToWorldPoint({c.pixel.x, c.pixel.y, 10})), c.seen);
    }
}

TEST_F(InPlayerViewTest, TheViewBoxIsMeasuredAtItsRefreshPoint)
{
    MakeCamera();
    GameObject& body = MakeBody();
    InPlayerViewTrigger& once = Probe<InPlayerViewTrigger>();
    InPlayerViewTrigger& everyFrame = Probe<InPlayerViewTrigger>();
    everyFrame.updateViewBounds = CachePoint::EveryFrame;
    Start();
    EXPECT_TRUE(Fires(once));
    EXPECT_TRUE(Fires(everyFrame));

    // The body walks off screen on its own; the box measured at creation stays at the agent.
    body.transform().SetLocalPosition({30, 0.5f, 0});
    EXPECT_TRUE(Fires(once));
    EXPECT_FALSE(Fires(everyFrame));
    // The box measured at creation moves with the agent.
    EXPECT_FALSE(SeenAt(once, {30, 0, 0}));
}

TEST_F(InPlayerViewTest, WithoutAMainCameraItWarnsAndWaitsForOne)
{
    MakeBody();
    InPlayerViewTrigger& view = Probe<InPlayerViewTrigger>();
    Start();
    EXPECT_EQ(h.log.Count(LogLevel::Warning,
                          "No main camera found, 'InPlayerViewTrigger' will not work without a main camera."),
              1);
    EXPECT_FALSE(Fires(view));

    GameObject& cam = MakeCamera();
    EXPECT_TRUE(Fires(view)) << "found at the next evaluation";
    cam.tag = "Untagged";
    EXPECT_TRUE(Fires(view)) << "a camera once found is kept";
}
} // namespace
} // namespace ft::aitest
