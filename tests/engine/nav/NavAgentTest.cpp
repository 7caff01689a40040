// Agents walking the benchmark level through the real frame loop.
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"
#include "NavTestLevel.h"

#include <gtest/gtest.h>

#include <functional>

namespace ft
{
namespace
{
// Checks how agents take a goal, walk, stop, avoid each other and survive rebakes on a floor set
// with blocks. The fixture bakes that floor before the test body runs; a test then spawns agents,
// gives them goals and steps the harness, reading the outcome from the transform and the agent's
// own state. A new goal leaves the path pending until the next frame plans it, so a test steps
// once before reading the path. The agents of a test share one scene and one mesh, and a rebake
// swaps that mesh under agents already walking.
struct NavAgentTest : ::testing::Test
{
    SceneHarness harness;
    NavMeshSystem& nav = NavMeshSystem::Get(harness.scene());
    NavBuildSettings settings;

    void SetUp() override { ASSERT_TRUE(nav.Bake(settings, navtest::FloorWithBlocks())); }

    // Puts the object in place before adding the component, so the agent starts from `at`. The
    // reference points into the scene and dangles once the object is destroyed.
    NavAgent& Spawn(const std::string& name, const Vec3& at)
    {
        GameObject& o = harness.Create(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }

    /// Steps frames until `done` holds or `seconds` pass; returns whether it held.
    bool StepUntil(const std::function<bool()>& done, double seconds)
    {
        // The division truncates, so a span shorter than one frame gives zero frames and returns
        // false without asking `done`. Otherwise `done` is asked after a step, so a condition that
        // holds already still costs one frame.
        const int frames = static_cast<int>(seconds / harness.frameDt);
        for (int f = 0; f < frames; ++f)
        {
            harness.StepFrames(1);
            if (done())
                return true;
        }
        return false;
    }

    static bool Arrived(const NavAgent& a)
    {
        // Each part is needed: a pending path has no known distance yet, being near the end is not
        // yet standing there, and zero speed alone would also fit an agent paused halfway. The
        // velocity must be exactly zero.
        return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance + 1e-3f &&
               a.velocity() == Vec3(0.0f);
    }
};

TEST_F(NavAgentTest, WalksToItsDestinationAndStopsWithinStoppingDistance)
{
    struct Case
    {
        const char* name;
        float stoppingDistance;
        bool autoBraking;
    } const cases[] = {{"stops on the goal", 0.0f, true},
                       {"stops 2 m short", 2.0f, true},
                       {"no braking: halts at the goal at full speed", 0.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NavAgent& agent = Spawn(c.name, {-40, 0, -40});
        agent.stoppingDistance = c.stoppingDistance;
        agent.autoBraking = c.autoBraking;
        const Vec3 goal{-40, 0, -20};
        ASSERT_TRUE(agent.SetDestination(goal));
        EXPECT_TRUE(agent.pathPending());
        EXPECT_EQ(agent.remainingDistance(), INFINITY) << "unknown until the path is planned";
        harness.StepFrames(1);
        EXPECT_FALSE(agent.pathPending());
        EXPECT_TRUE(agent.hasPath());
        EXPECT_EQ(agent.pathStatus(), NavPath::Complete);
        EXPECT_NEAR(agent.remainingDistance(), 20.0f, 0.1f);

        float fastest = 0.0f, previous = 0.0f, lastBeforeStop = 0.0f;
        const bool arrived = StepUntil(
            [&] {
                // Takes one speed sample a frame. When the speed falls to zero, `previous` still
                // holds the sample before it, so lastBeforeStop tells a gradual stop from a sudden
                // one. Arrived ends the loop on that frame, before a second zero could overwrite
                // it.
                const float v = math::Magnitude(agent.velocity());
                fastest = std::max(fastest, v);
                if (v == 0.0f)
                    lastBeforeStop = previous;
                previous = v;
                return Arrived(agent);
            },
            10.0);
        ASSERT_TRUE(arrived);
        const Vec3 at = agent.transform().position();
        const float left = math::Distance(at, goal);
        // The two bounds frame the stopping point: for 2 m they allow 1.95 to 2.01. For 0 the
        // lower bound is -0.05, which holds for every distance, so the upper one decides.
        EXPECT_LE(left, c.stoppingDistance + 0.01f);
        EXPECT_GE(left, c.stoppingDistance - 0.05f);
        EXPECT_NEAR(at.y, 0.0f, 1e-3f) << "feet on the floor";
        EXPECT_LE(fastest, agent.speed + 1e-4f);
        EXPECT_NEAR(fastest, agent.speed, 1e-3f);
        if (c.autoBraking)
        {
            EXPECT_LT(lastBeforeStop, 0.5f * agent.speed) << "braked before stopping";
        }
        else
        {
            EXPECT_NEAR(lastBeforeStop, agent.speed, 1e-3f);
        }
        // Stopping 2 m short leaves path unwalked, so hasPath stays true in that case; with a
        // distance of 0 the path is used up and dropped.
        EXPECT_EQ(agent.hasPath(), c.stoppingDistance > 0.0f) << "a path walked to its end is done";
        // It stays put.
        harness.StepSeconds(0.5);
        EXPECT_EQ(agent.transform().position(), at);
        EXPECT_EQ(agent.velocity(), Vec3(0.0f));
        EXPECT_EQ(agent.destination(), goal);
        harness.scene().DestroyImmediate(&agent.gameObject());
    }
}

// The straight line at z = -30 runs through the block centred on (-30, -30), so reaching the goal
// takes a bend of more than 1 m sideways.
TEST_F(NavAgentTest, WalksAroundABlockWithoutEnteringIt)
{
    NavAgent& agent = Spawn("Walker", {-34, 0, -30});
    ASSERT_TRUE(agent.SetDestination({-26, 0, -30}));
    bool turned = false;
    const bool arrived = StepUntil(
        [&] {
            const Vec3 p = agent.transform().position();
            // EXPECT and not ASSERT, because gtest's fatal checks return void and can't be used in
            // a lambda that returns bool.
            EXPECT_FALSE(navtest::InHole(p, -30, -30, 0.02f)) << p.x << ", " << p.z;
            turned |= std::fabs(p.z + 30.0f) > 1.0f;
            return Arrived(agent);
        },
        10.0);
    EXPECT_TRUE(arrived);
    EXPECT_TRUE(turned);
    EXPECT_NEAR(math::Distance(agent.transform().position(), Vec3(-26, 0, -30)), 0.0f, 0.01f);
}

TEST_F(NavAgentTest, TurnsItsObjectTowardsWhereItWalks)
{
    NavAgent& agent = Spawn("Turner", {0, 0, 0});
    agent.angularSpeed = 180.0f;
    ASSERT_TRUE(agent.SetDestination({20, 0, 0})); // facing +z, walking +x: a 90 degree turn
    harness.StepFrames(2);
    // After two frames less than 10 of the 90 degrees may be gone, which rules out a snap to the
    // new heading. The 0.6 s that follow leave a margin over the 0.5 s the turn needs.
    const float early = math::Angle(agent.transform().forward(), math::right);
    EXPECT_GT(early, 80.0f) << "a 90 degree turn at 180 deg/s takes half a second";
    harness.StepSeconds(0.6);
    EXPECT_LT(math::Angle(agent.transform().forward(), math::right), 0.5f);

    NavAgent& still = Spawn("NoTurn", {0, 0, 10});
    still.angularSpeed = 0.0f;
    ASSERT_TRUE(still.SetDestination({20, 0, 10}));
    harness.StepSeconds(1.0);
    EXPECT_LT(math::Angle(still.transform().forward(), math::forward), 1e-3f);
    EXPECT_GT(still.transform().position().x, 1.0f) << "it walks all the same";
}

TEST_F(NavAgentTest, DisabledAgentStaysWhereItIsAndResumesWhereItsObjectStands)
{
    NavAgent& agent = Spawn("Sleeper", {-40, 0, 0});
    const Vec3 goal{-20, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    harness.StepSeconds(1.0);
    const Vec3 held = agent.transform().position();
    ASSERT_GT(held.x, -39.5f);

    agent.SetEnabled(false);
    // The refused order names a different goal on purpose: the walk after enabling ends at `goal`,
    // so a refused call must leave the earlier destination as it was.
    EXPECT_FALSE(agent.SetDestination({-40, 0, 10})) << "a disabled agent takes no orders";
    harness.StepSeconds(2.0);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f));
    EXPECT_FALSE(agent.isOnNavMesh());

    // Moved by someone else while off (a scripted jump), then switched on again.
    agent.transform().SetPosition({-30, 0, 5});
    // Enabling takes the object's current position as the new start. An agent that went back to
    // its old place on the path would show z near 0, not 5.
    agent.SetEnabled(true);
    harness.StepFrames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().z, 5.0f, 0.1f) << "it carries on from where its object stands";
    EXPECT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);

    // A whole inactive object is the same as a disabled agent.
    ASSERT_TRUE(agent.SetDestination({-40, 0, 0}));
    harness.StepSeconds(0.5);
    const Vec3 before = agent.transform().position();
    agent.gameObject().SetActive(false);
    harness.StepSeconds(1.0);
    EXPECT_EQ(agent.transform().position(), before);
}

// Stopping is a pause and not a cancel: the agent slows to zero within 2 s, holds its exact
// position, and finishes the 40 m once released without a new SetDestination.
TEST_F(NavAgentTest, StoppedAgentBrakesKeepsItsPathAndWalksOn)
{
    NavAgent& agent = Spawn("Pause", {-40, 0, 20});
    ASSERT_TRUE(agent.SetDestination({0, 0, 20}));
    harness.StepSeconds(2.0);
    agent.SetStopped(true);
    ASSERT_TRUE(StepUntil([&] { return agent.velocity() == Vec3(0.0f); }, 2.0));
    const Vec3 halted = agent.transform().position();
    harness.StepSeconds(1.0);
    EXPECT_EQ(agent.transform().position(), halted);
    EXPECT_TRUE(agent.hasPath());
    agent.SetStopped(false);
    EXPECT_TRUE(StepUntil([&] { return Arrived(agent); }, 15.0));
    EXPECT_LT(math::Distance(agent.transform().position(), Vec3(0, 0, 20)), 0.01f);
}

TEST_F(NavAgentTest, RefusesGoalsOffTheMeshAndWalksPartialPathsToTheirEnd)
{
    NavAgent& agent = Spawn("Edge", {40, 0, 0});
    EXPECT_FALSE(agent.SetDestination({200, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());

    std::vector<NavSourceMesh> level = navtest::FloorWithBlocks();
    level.push_back(NavSourceMesh::Box({70, -0.5f, 0}, {20, 1, 20})); // unreachable platform
    ASSERT_TRUE(nav.Bake(settings, level));
    ASSERT_TRUE(agent.SetDestination({70, 0, 0}));
    harness.StepFrames(1);
    EXPECT_EQ(agent.pathStatus(), NavPath::Partial);
    // Arrived holds although the goal is some 20 m away, so the remaining distance runs to the end
    // of the path and not to the goal. That end is x = 49.4, the floor's edge at 50 less a 0.6 m
    // margin. The status stays Partial, which tells a caller this is no true arrival.
    EXPECT_TRUE(StepUntil([&] { return Arrived(agent); }, 10.0));
    EXPECT_NEAR(agent.transform().position().x, 49.4f, 0.1f);
    EXPECT_EQ(agent.pathStatus(), NavPath::Partial);
}

TEST_F(NavAgentTest, AGoalTheRebuiltMeshLostIsSearchedAgainWhenAskedAgain)
{
    std::vector<NavSourceMesh> withAnnex = navtest::FloorWithBlocks();
    withAnnex.push_back(NavSourceMesh::Box({60, -0.5f, 0}, {20, 1, 20})); // joins the floor's east edge
    ASSERT_TRUE(nav.Bake(settings, withAnnex));
    NavAgent& agent = Spawn("Walker", {40, 0, 0});
    const Vec3 goal{65, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    harness.StepFrames(1);
    ASSERT_EQ(agent.pathStatus(), NavPath::Complete);

    ASSERT_TRUE(nav.Bake(settings, navtest::FloorWithBlocks())); // the annex is gone
    // Read without stepping a frame: the bake itself marks the path Invalid and leaves nothing
    // pending, so the loss of the goal shows up at once.
    EXPECT_EQ(agent.pathStatus(), NavPath::Invalid);
    EXPECT_FALSE(agent.pathPending());
    // The goal is the same as before, so an early return for an unchanged destination would report
    // success here, and would miss the annex when it comes back below.
    EXPECT_FALSE(agent.SetDestination(goal)) << "asked again, it looks again: there is no way today";
    EXPECT_FALSE(agent.hasPath());

    ASSERT_TRUE(nav.Bake(settings, withAnnex));
    EXPECT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(StepUntil([&] { return Arrived(agent); }, 15.0));
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavAgentTest, WarpAndOutsideMovesReplanFromTheNewSpot)
{
    NavAgent& agent = Spawn("Jumper", {-40, 0, -45});
    const Vec3 goal{40, 0, -45};
    ASSERT_TRUE(agent.SetDestination(goal));
    harness.StepSeconds(1.0);
    ASSERT_TRUE(agent.Warp({20, 0, -45}));
    // Warp moves the object within the call, so the position is right before a frame has run. The
    // path from x = 20 to 40 is measured after the next step.
    EXPECT_NEAR(agent.transform().position().x, 20.0f, 1e-3f);
    harness.StepFrames(1);
    EXPECT_NEAR(agent.remainingDistance(), 20.0f, 0.2f);
    EXPECT_FALSE(agent.Warp({200, 0, 0})) << "nowhere near the mesh";

    agent.transform().SetPosition({35, 0, -40}); // game code moves the object
    harness.StepFrames(2);
    // From (35, -40) to (40, -45) is about 7.07 m; the tolerance leaves room for what the agent
    // walks in two frames.
    EXPECT_NEAR(agent.remainingDistance(), math::Distance(Vec3(35, 0, -40), goal), 0.3f);
    EXPECT_TRUE(StepUntil([&] { return Arrived(agent); }, 5.0));
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);
}

TEST_F(NavAgentTest, FollowsAMovingGoalAskedAnewEveryFrame)
{
    NavAgent& agent = Spawn("Chaser", {-45, 0, 0});
    Vec3 goal{-35, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    // The goal slides along z at 1.5 m/s and is asked for every frame, as the seek states do.
    for (int f = 0; f < 6 * 64; ++f)
    {
        goal.z += 1.5f * static_cast<float>(harness.frameDt);
        ASSERT_TRUE(agent.SetDestination(goal));
        harness.StepFrames(1);
        ASSERT_FALSE(agent.pathPending());
        const NavPath path = agent.path();
        if (!path.corners.empty())
        {
            ASSERT_LT(math::Distance(path.corners.back(), goal), 1e-3f) << "frame " << f;
        }
    }
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.5f) << "it has caught up";
    EXPECT_GT(math::Magnitude(agent.velocity()), 1.0f) << "and walks along with the goal";
    // One request a frame, almost all served by sliding the goal along the corridor.
    const NavMeshSystem::PathStats& stats = nav.pathStats();
    // That is 385 requests: one before the loop and 384 in it. Retargets must outnumber searches
    // by more than ten to one, so a path search for each new goal would fail here.
    EXPECT_EQ(stats.requests, 6 * 64 + 1);
    EXPECT_GT(stats.retargets, stats.searches * 10);
    EXPECT_EQ(stats.failures, 0);
}

TEST_F(NavAgentTest, AvoidingAgentsPassEachOtherPlainOnesWalkThrough)
{
    for (bool avoid : {true, false})
    {
        SCOPED_TRACE(avoid ? "avoidance on" : "avoidance off");
        NavAgent& a = Spawn("A", {-10, 0, 40});
        NavAgent& b = Spawn("B", {10, 0, 40});
        a.avoidance = b.avoidance = avoid;
        ASSERT_TRUE(a.SetDestination({10, 0, 40}));
        ASSERT_TRUE(b.SetDestination({-10, 0, 40}));
        float closest = INFINITY;
        StepUntil(
            [&] {
                // Sampled once a frame, so the true minimum can fall between two samples; the 0.1
                // m limit for the plain pair leaves room for that.
                closest = std::min(closest, math::Distance(a.transform().position(), b.transform().position()));
                return Arrived(a) && Arrived(b);
            },
            20.0);
        EXPECT_LT(math::Distance(a.transform().position(), Vec3(10, 0, 40)), 0.06f);
        EXPECT_LT(math::Distance(b.transform().position(), Vec3(-10, 0, 40)), 0.06f);
        if (avoid)
        {
            EXPECT_GE(closest, a.radius + b.radius - 0.1f);
        }
        else
        {
            EXPECT_LT(closest, 0.1f);
        }
        harness.scene().DestroyImmediate(&a.gameObject());
        harness.scene().DestroyImmediate(&b.gameObject());
    }
}

TEST_F(NavAgentTest, DestroyingAgentsLeavesTheOthersOnTheirWay)
{
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 6; ++i)
    {
        NavAgent& a = Spawn("Agent" + std::to_string(i), {-40.0f + 4.0f * static_cast<float>(i), 0, -45});
        a.avoidance = false;
        ASSERT_TRUE(a.SetDestination({-40.0f + 4.0f * static_cast<float>(i), 0, -35}));
        agents.push_back(&a);
    }
    harness.StepSeconds(0.5);
    // Taken out of the row while walking. Once they are gone, agents[1] and agents[4] dangle, so
    // the loop below reads just the four survivors.
    harness.scene().Destroy(&agents[1]->gameObject());
    harness.scene().Destroy(&agents[4]->gameObject());
    harness.StepSeconds(6.0);
    EXPECT_EQ(nav.agentCount(), 4);
    for (int i : {0, 2, 3, 5})
    {
        SCOPED_TRACE(i);
        EXPECT_LT(math::Distance(agents[static_cast<size_t>(i)]->transform().position(),
                                 Vec3(-40.0f + 4.0f * static_cast<float>(i), 0, -35)),
                  0.01f);
    }
}

TEST_F(NavAgentTest, RebakeWithANewBlockReroutesAgentsOnTheWay)
{
    NavAgent& agent = Spawn("Runner", {-45, 0, -20});
    agent.avoidance = false;
    const Vec3 goal{-5, 0, -20};
    ASSERT_TRUE(agent.SetDestination(goal));
    harness.StepSeconds(1.0);
    NavPath before;
    ASSERT_TRUE(nav.CalculatePath({-25, 0, -20}, goal, before));
    ASSERT_EQ(before.corners.size(), 2u) << "a straight lane between the blocks";

    std::vector<NavSourceMesh> level = navtest::FloorWithBlocks();
    level.push_back(NavSourceMesh::Box({-20, 1.5f, -20}, {2, 3, 6})); // across the lane
    ASSERT_TRUE(nav.Bake(settings, level));
    // Checked with no frame in between: Bake itself puts the agent on the new mesh and plans its
    // path again, or it would follow corners leading through the block.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.pathPending()) << "paths are planned again as part of the rebuild";
    EXPECT_TRUE(agent.hasPath());
    NavPath after;
    ASSERT_TRUE(nav.CalculatePath({-25, 0, -20}, goal, after));
    EXPECT_GT(after.corners.size(), 2u);
    EXPECT_GT(after.Length(), before.Length() + 0.5f);
    EXPECT_GT(agent.path().corners.size(), 2u);

    const bool arrived = StepUntil(
        [&] {
            const Vec3 p = agent.transform().position();
            EXPECT_FALSE(navtest::InOutline(p, -21.6f, -18.2f, -23.6f, -16.2f, 0.02f))
                << "inside the new block at " << p.x << ", " << p.z;
            return Arrived(agent);
        },
        20.0);
    EXPECT_TRUE(arrived);
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);
}

TEST_F(NavAgentTest, WalksUpARampOnItsSurface)
{
    // A 10 degree ramp from the floor up to 2 m: the object keeps to the floor, then to the
    // ramp's slope, frame by frame, up to a goal on the ramp.
    const float tilt = 10.0f * math::deg2Rad;
    std::vector<NavSourceMesh> level = navtest::FloorWithBlocks();
    level.push_back(NavSourceMesh::Box({0, 0, 0}, {12, 0.2f, 4},
                                       math::TRS({0, 1.0f, 0}, glm::angleAxis(tilt, Vec3(0, 0, 1)), Vec3(1))));
    ASSERT_TRUE(nav.Bake(settings, level));
    auto rampTop = [&](float x) { return 1.0f + std::tan(tilt) * (x + 0.1f * std::sin(tilt)) + 0.1f / std::cos(tilt); };
    NavAgent& agent = Spawn("Climber", {-9, 0, 0});
    ASSERT_TRUE(agent.SetDestination({4, rampTop(4), 0}));
    int onRamp = 0;
    const bool arrived = StepUntil(
        [&] {
            const Vec3 p = agent.transform().position();
            // The ramp's low end meets the floor near x = -5.9, which is half of its 12 m length
            // times cos 10 degrees. From -8 to -4 no height is checked, which leaves out the
            // change of slope.
            if (p.x < -8.0f)
                EXPECT_NEAR(p.y, 0.0f, 0.1f) << p.x;
            else if (p.x > -4.0f)
            {
                EXPECT_NEAR(p.y, rampTop(p.x), 0.25f) << p.x;
                ++onRamp;
            }
            return Arrived(agent);
        },
        12.0);
    EXPECT_TRUE(arrived);
    // Makes sure the slope check really ran; with no frame counted, the height expectations on the
    // ramp would pass untested.
    EXPECT_GT(onRamp, 60);
    EXPECT_NEAR(agent.transform().position().y, rampTop(4), 0.25f);
}

TEST_F(NavAgentTest, BaseOffsetLiftsTheObjectAboveTheSurface)
{
    NavAgent& agent = Spawn("Tall", {0, 1.0f, 0});
    agent.baseOffset = 1.0f;
    // Enabling places the agent from its object again, now with the new offset in force, so an
    // object at 1 m counts as standing on the floor.
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    harness.StepSeconds(3.0);
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 1.0f, 1e-3f);
}
} // namespace
} // namespace ft

namespace ft
{
namespace
{
TEST_F(NavAgentTest, DebugLinesShowTheMeshSurfaceAndTheWayLeft)
{
    struct Line
    {
        Vec3 a, b;
    };
    std::vector<Line> mesh;
    nav.DrawMesh([&](const Vec3& a, const Vec3& b, const Color&) { mesh.push_back({a, b}); });
    ASSERT_GT(mesh.size(), 100u);
    Bounds covered{mesh.front().a, Vec3(0.0f)};
    for (const Line& l : mesh)
    {
        covered.Encapsulate(l.a);
        covered.Encapsulate(l.b);
        EXPECT_NEAR(l.a.y, 0.0f, 1e-3f);
        // The midpoint is tested because both ends of a line may rightly lie on a hole's rim,
        // while a line drawn straight across has its middle inside.
        const Vec3 mid = (l.a + l.b) * 0.5f;
        for (float cx : navtest::obstacleCentres)
            for (float cz : navtest::obstacleCentres)
                ASSERT_FALSE(navtest::InHole(mid, cx, cz, 0.05f)) << l.a.x << "," << l.a.z << " " << l.b.x << "," << l.b.z;
    }
    EXPECT_NEAR(covered.Min().x, -49.4f, 0.05f);
    EXPECT_NEAR(covered.Max().z, 49.4f, 0.05f);

    NavAgent& agent = Spawn("Shown", {-34, 0, -30});
    std::vector<Line> paths;
    auto collect = [&](const Vec3& a, const Vec3& b, const Color&) { paths.push_back({a, b}); };
    nav.DrawAgentPaths(collect);
    EXPECT_TRUE(paths.empty()) << "no path yet";
    ASSERT_TRUE(agent.SetDestination({-26, 0, -30}));
    harness.StepFrames(8);
    nav.DrawAgentPaths(collect);
    ASSERT_GE(paths.size(), 2u) << "round the block";
    // The lines must form one unbroken chain from the agent's present position to the goal, so the
    // stretch walked during the 8 frames is left out.
    EXPECT_LT(math::Distance(paths.front().a, agent.transform().position()), 1e-3f);
    EXPECT_LT(math::Distance(paths.back().b, Vec3(-26, 0, -30)), 1e-3f);
    for (size_t i = 1; i < paths.size(); ++i)
        EXPECT_EQ(paths[i].a, paths[i - 1].b);
}
} // namespace
} // namespace ft
