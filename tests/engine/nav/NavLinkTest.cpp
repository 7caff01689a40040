// Off-mesh links: two platforms with a gap, bridged by a NavLink.
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <functional>

namespace ft
{
namespace
{
// Checks how paths and agents use links across ground that can't be walked. The fixture puts one
// link over the gap between two platforms and bakes, and the tests then query paths or step an
// agent to the link. From there the agent either crosses by itself or waits until the test
// completes the link, or switches the agent off and moves its object. A last test builds its own
// scene, where the link climbs to a ledge.
struct NavLinkTest : ::testing::Test
{
    SceneHarness harness;
    NavMeshSystem& nav = NavMeshSystem::Get(harness.scene());
    NavBuildSettings settings;
    NavLink* link = nullptr;
    // Walkable after erosion: west x in [-19.4, -1.6], east x in [1.6, 19.4].
    std::vector<NavSourceMesh> level{NavSourceMesh::Box({-10.5f, -0.5f, 0}, {19, 1, 20}),
                                     NavSourceMesh::Box({10.5f, -0.5f, 0}, {19, 1, 20})};

    // The link is added before the bake because a bake takes in the links then in the scene, and
    // the count of 1 confirms it was found. Changes to its direction or width need another bake.
    void SetUp() override
    {
        GameObject& bridge = harness.Create("Bridge");
        link = &bridge.AddComponent<NavLink>();
        link->start = {-1.2f, 0, 0};
        link->end = {1.2f, 0, 0};
        ASSERT_TRUE(nav.Bake(settings, level));
        ASSERT_EQ(nav.lastBake().offMeshConnectionCount, 1);
    }

    NavAgent& Spawn(const Vec3& at)
    {
        GameObject& o = harness.Create("Jumper");
        o.transform().SetPosition(at);
        NavAgent& a = o.AddComponent<NavAgent>();
        a.avoidance = false;
        return a;
    }

    bool StepUntil(const std::function<bool()>& done, double seconds)
    {
        for (int f = 0; f < static_cast<int>(seconds / harness.frameDt); ++f)
        {
            harness.StepFrames(1);
            if (done())
                return true;
        }
        return false;
    }
};

TEST_F(NavLinkTest, PathsCrossTheGapOnlyThroughTheLink)
{
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-10, 0, 5}, {10, 0, 5}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
    bool jumped = false;
    // A crossing is a pair of neighbouring corners on opposite sides of the gap. The limits of 1.5
    // lie just outside the walkable parts, which end at -1.6 and start at 1.6.
    for (size_t i = 1; i < path.corners.size(); ++i)
        if (path.corners[i - 1].x < -1.5f && path.corners[i].x > 1.5f)
        {
            jumped = true;
            EXPECT_NEAR(path.corners[i - 1].z, 0.0f, 0.05f) << "leaves at the link's start";
            EXPECT_NEAR(path.corners[i].z, 0.0f, 0.05f);
        }
    EXPECT_TRUE(jumped);

    // Switching a link off takes effect on the next query without a bake. CalculatePath still
    // returns true, with a path that ends on the near side, so the status is what tells.
    link->SetActivated(false);
    ASSERT_TRUE(nav.CalculatePath({-10, 0, 5}, {10, 0, 5}, path));
    EXPECT_EQ(path.status, NavPath::Partial) << "a link switched off is no way across";
    link->SetActivated(true);

    link->bidirectional = false;
    // Direction is part of the baked mesh, so it has to be built again. The full Bake runs just
    // when Rebuild returns false.
    ASSERT_TRUE(nav.Rebuild() || nav.Bake(settings, level));
    ASSERT_TRUE(nav.CalculatePath({10, 0, 5}, {-10, 0, 5}, path));
    EXPECT_EQ(path.status, NavPath::Partial) << "a one-way link is not taken backwards";
    ASSERT_TRUE(nav.CalculatePath({-10, 0, 5}, {10, 0, 5}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
}

TEST_F(NavLinkTest, AgentWaitsAtTheLinkReportsItAndGoesOnWhenCompleted)
{
    NavAgent& agent = Spawn({-10, 0, 3});
    agent.autoTraverseOffMeshLink = false;
    const Vec3 goal{10, 0, 3};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_FALSE(agent.currentOffMeshLinkData().valid);
    ASSERT_TRUE(StepUntil([&] { return agent.isOnOffMeshLink(); }, 10.0));

    const OffMeshLinkData data = agent.currentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_TRUE(data.activated);
    EXPECT_EQ(data.link.get(), link);
    // The link was given at x = -1.2, past the walkable edge, so its start is moved to -1.6, and
    // that is where the agent stands waiting.
    EXPECT_NEAR(data.startPos.x, -1.6f, 0.05f);
    EXPECT_NEAR(data.endPos.x, 1.6f, 0.05f);
    EXPECT_NEAR(data.startPos.z, 0.0f, 0.05f);
    EXPECT_NEAR(data.startPos.y, 0.0f, 0.01f);
    EXPECT_LT(math::Distance(agent.transform().position(), data.startPos), 0.01f);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_TRUE(agent.hasPath());

    harness.StepSeconds(1.0);
    EXPECT_TRUE(agent.isOnOffMeshLink()) << "it waits for the link to be completed";
    EXPECT_LT(math::Distance(agent.transform().position(), data.startPos), 0.01f);

    agent.CompleteOffMeshLink();
    // Completing takes effect within the call: the agent is off the link and at its far end before
    // another frame runs.
    EXPECT_FALSE(agent.isOnOffMeshLink());
    EXPECT_FALSE(agent.currentOffMeshLinkData().valid);
    EXPECT_LT(math::Distance(agent.transform().position(), data.endPos), 0.01f);
    ASSERT_TRUE(StepUntil([&] { return !agent.hasPath(); }, 10.0));
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);
}

TEST_F(NavLinkTest, AgentCrossesByItselfWithAutoTraverse)
{
    NavAgent& agent = Spawn({-10, 0, -3});
    const Vec3 goal{10, 0, -3};
    ASSERT_TRUE(agent.SetDestination(goal));
    bool sawLink = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (agent.isOnOffMeshLink())
            {
                sawLink = true;
                EXPECT_GT(math::Magnitude(agent.velocity()), 0.0f) << "moving across";
            }
            return !agent.hasPath() && !agent.pathPending();
        },
        15.0));
    EXPECT_TRUE(sawLink);
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);
}

TEST_F(NavLinkTest, CrossingTakesTheLinksLengthOverTheAgentsSpeed)
{
    // The link's ends on the mesh are 3.2 m apart (x from -1.6 to 1.6).
    int lane = 0;
    // With 3.2 m to cross, the three speeds should take 3.2 s, 1.28 s and 0.8 s. The agents get
    // lanes at z = -6, -2 and 2.
    for (float speed : {1.0f, 2.5f, 4.0f})
    {
        SCOPED_TRACE(speed);
        const float z = -6.0f + 4.0f * static_cast<float>(lane++);
        NavAgent& agent = Spawn({-6, 0, z});
        agent.speed = speed;
        ASSERT_TRUE(agent.SetDestination({6, 0, z}));
        ASSERT_TRUE(StepUntil([&] { return agent.isOnOffMeshLink(); }, 20.0));
        const OffMeshLinkData data = agent.currentOffMeshLinkData();
        // The clock is read after the frame that put the agent on the link, and again after the
        // one that took it off, so the result can be a frame or so out.
        const double start = harness.engine.time.time;
        ASSERT_TRUE(StepUntil([&] { return !agent.isOnOffMeshLink(); }, 20.0));
        const double took = harness.engine.time.time - start;
        const double expected = math::Distance(data.startPos, data.endPos) / speed;
        EXPECT_NEAR(expected, 3.2 / speed, 0.1);
        EXPECT_NEAR(took, expected, 2.0 * harness.frameDt);
        agent.gameObject().SetActive(false); // out of the next agent's way
    }
}

TEST_F(NavLinkTest, ScriptedJumpWithTheAgentSwitchedOff)
{
    // The way the agent framework takes a link: switch the agent off, move the object, switch it on.
    NavAgent& agent = Spawn({-10, 0, 2});
    agent.autoTraverseOffMeshLink = false;
    const Vec3 goal{10, 0, 2};
    ASSERT_TRUE(agent.SetDestination(goal));
    ASSERT_TRUE(StepUntil([&] { return agent.isOnOffMeshLink(); }, 10.0));
    const OffMeshLinkData data = agent.currentOffMeshLinkData();
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnOffMeshLink());
    harness.StepFrames(10);
    // Lands half a metre beyond the link's end, on the walkable part, so the agent can plan from
    // there to the goal it already had.
    agent.transform().SetPosition(data.endPos + Vec3(0.5f, 0, 0));
    agent.SetEnabled(true);
    harness.StepFrames(1);
    EXPECT_FALSE(agent.isOnOffMeshLink()) << "landing does not put it back on the link";
    EXPECT_TRUE(StepUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 10.0));
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);
}

TEST_F(NavLinkTest, WideLinkGivesSeveralLanes)
{
    link->width = 4.0f;
    ASSERT_TRUE(nav.Bake(settings, level));
    // The 4 m width reaches 2 m to either side of z = 0 and is baked as five separate connections,
    // the outermost of which serves the straight path at z = 2.
    EXPECT_EQ(nav.lastBake().offMeshConnectionCount, 5);
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-5, 0, 2}, {5, 0, 2}, path));
    bool crossedNearZ2 = false;
    for (size_t i = 1; i < path.corners.size(); ++i)
        if (path.corners[i - 1].x < -1.5f && path.corners[i].x > 1.5f)
            crossedNearZ2 = std::fabs(path.corners[i].z - 2.0f) < 0.1f;
    EXPECT_TRUE(crossedNearZ2) << "the lane at z = 2 is the straight way";
}
} // namespace
} // namespace ft

namespace ft
{
namespace
{
// Shows that a link can join two heights: the box spans x 5 to 15 with its top at 2 m, far too
// high a step to walk up from the floor, so the way to the goal leads over the link.
TEST(NavLinkLedgeTest, LinkUpToALedgeCarriesTheAgentToItsHeight)
{
    SceneHarness harness;
    NavMeshSystem& nav = NavMeshSystem::Get(harness.scene());
    // A floor at y 0, and a 2 m high ledge standing on it east of x = 5.
    GameObject& bridge = harness.Create("Ladder");
    NavLink& link = bridge.AddComponent<NavLink>();
    link.start = {3.5f, 0, 0};
    link.end = {6.5f, 2, 0};
    ASSERT_TRUE(nav.Bake({}, {NavSourceMesh::Box({0, -0.5f, 0}, {20, 1, 20}),
                              NavSourceMesh::Box({10, 1, 0}, {10, 2, 20})}));
    NavMeshHit hit;
    // The search reaches just 0.1 m, so the floor 2 m below can't answer in place of the ledge.
    ASSERT_TRUE(nav.SamplePosition({10, 2, 0}, hit, 0.1f));
    EXPECT_NEAR(hit.position.y, 2.0f, 1e-3f) << "the ledge top is walkable at its own height";

    GameObject& o = harness.Create("Climber");
    o.transform().SetPosition({-5, 0, 0});
    NavAgent& agent = o.AddComponent<NavAgent>();
    agent.autoTraverseOffMeshLink = false;
    ASSERT_TRUE(agent.SetDestination({10, 2, 3}));
    for (int f = 0; f < 64 * 10 && !agent.isOnOffMeshLink(); ++f)
        harness.StepFrames(1);
    ASSERT_TRUE(agent.isOnOffMeshLink());
    const OffMeshLinkData data = agent.currentOffMeshLinkData();
    EXPECT_NEAR(data.startPos.y, 0.0f, 1e-3f);
    EXPECT_NEAR(data.endPos.y, 2.0f, 1e-3f);
    EXPECT_NEAR(data.endPos.x, 6.5f, 0.05f);
    agent.CompleteOffMeshLink();
    // The object is lifted to the ledge by the call itself, and from there walks to the goal on
    // the upper level.
    EXPECT_NEAR(o.transform().position().y, 2.0f, 1e-3f);
    harness.StepSeconds(4.0);
    EXPECT_LT(math::Distance(o.transform().position(), Vec3(10, 2, 3)), 0.01f);
}
} // namespace
} // namespace ft
