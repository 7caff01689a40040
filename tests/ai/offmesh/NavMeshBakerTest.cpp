// Rebuilding navigation meshes on demand: the baker bakes its surfaces on start and on Bake, an
// agent walking meanwhile keeps walking on the new mesh (around what was added), and a rebake of
// unchanged geometry comes from the bake cache.
#include "../core/AiTestKit.h"

#include "ai/behaviours/NavMeshBaker.h"
#include "ai/core/PatrolState.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct NavMeshBakerTest : ::testing::Test
{
    SceneHarness h;
    NavMeshSystem& nav = NavMeshSystem::Get(h.scene());
    GameObject& level = h.Create("Level");
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
    NavMeshBaker& baker = level.AddComponent<NavMeshBaker>();

    NavMeshBakerTest()
    {
        NavBakeCache::Clear();
        nav.autoBake = false; // only the baker bakes here
        surface.collectObjects = NavMeshSurface::CollectObjects::Children;
        baker.navMeshes = {ComponentRef<NavMeshSurface>(&surface)};
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }
    GameObject& Box(const std::string& name, const Vec3& at, const Vec3& size)
    {
        GameObject& b = h.Create(name, &level.transform());
        b.transform().SetPosition(at);
        b.AddComponent<BoxCollider>().size = size;
        Physics::World(h.scene()).SyncTransforms();
        return b;
    }
};

TEST_F(NavMeshBakerTest, BakesOnStartAndOnRequest)
{
    EXPECT_FALSE(nav.hasMesh());
    h.StepFrames(1);
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_EQ(nav.meshVersion(), 1);
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, hit, 0.1f));

    // A block in the middle: the next bake carves it out.
    Box("Block", {0, 1, 0}, {6, 2, 6});
    EXPECT_TRUE(nav.SamplePosition({0, 0, 0}, hit, 0.1f)) << "not before the bake";
    baker.Bake();
    EXPECT_EQ(nav.meshVersion(), 2);
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, hit, 0.1f));
}

TEST_F(NavMeshBakerTest, ABakeDuringPlayKeepsAgentsWalking)
{
    // A guard patrolling between two points across the floor.
    AgentBuilder agent{h, Vec3(-15, 0, 0)};
    NavAgent& navAgent = agent.agentObject.AddComponent<NavAgent>();
    navAgent.avoidance = false;
    PatrolState& patrol = agent.State<PatrolState>("Patrol");
    GameObject& route = h.Create("Route");
    GameObject& a = h.Create("A", &route.transform());
    a.transform().SetPosition({-15, 0, 0});
    GameObject& b = h.Create("B", &route.transform());
    b.transform().SetPosition({15, 0, 0});
    patrol.patrolPointsGroup = &route.transform();
    patrol.movementSpeed = 4.0f;
    agent.fsm.initialState = &patrol;
    agent.Finish();
    h.StepSeconds(2.0);
    const float xBefore = agent.agentObject.transform().position().x;
    ASSERT_GT(xBefore, -12.0f) << "walking towards B";

    // A wall across the way, baked while it walks: it goes round the wall and reaches B.
    Box("Wall", {2, 1, 0}, {1, 2, 12});
    baker.Bake();
    EXPECT_TRUE(navAgent.isOnNavMesh());
    bool reachedB = false;
    for (int i = 0; i < 64 * 20 && !reachedB; ++i)
    {
        h.StepFrames(1);
        const Vec3 p = agent.agentObject.transform().position();
        EXPECT_FALSE(std::fabs(p.x - 2.0f) < 0.5f && std::fabs(p.z) < 6.0f) << "through the wall at " << p.x << ", " << p.z;
        reachedB = math::Distance(p, b.transform().position()) < 1.0f;
    }
    EXPECT_TRUE(reachedB);
}

TEST_F(NavMeshBakerTest, RebakingUnchangedGeometryTakesTheCachedMesh)
{
    h.StepFrames(1);
    ASSERT_TRUE(nav.hasMesh());
    const int polygons = nav.lastBake().polygonCount;
    const int misses = NavBakeCache::Misses();
    baker.Bake();
    EXPECT_EQ(NavBakeCache::Hits(), 1);
    EXPECT_EQ(NavBakeCache::Misses(), misses);
    EXPECT_EQ(nav.lastBake().polygonCount, polygons);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "taken from the bake cache"));
    NavPath path;
    EXPECT_TRUE(nav.CalculatePath({-15, 0, -15}, {15, 0, 15}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
}

TEST_F(NavMeshBakerTest, AnUnsetSurfaceIsSkippedWithAWarning)
{
    baker.navMeshes.insert(baker.navMeshes.begin(), ComponentRef<NavMeshSurface>());
    h.StepFrames(1);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "navMeshes[0] is not set"));
    EXPECT_TRUE(nav.hasMesh()) << "the set one is still baked";
}
} // namespace
} // namespace ft::aitest
