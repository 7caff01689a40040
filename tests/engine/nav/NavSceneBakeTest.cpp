// Baking from the scene's colliders: what counts as level geometry, rebuilding at run time, and
// the bake that happens by itself on first use.
#include "engine/level/LevelSettings.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "harness/SceneHarness.h"
#include "NavTestLevel.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Scenes are built out of colliders, baked, and judged by walking straight lanes from x = -45 to x
// = -25 at a chosen z. The objects under test stand at x = -35 in lanes that the level's own
// blocks leave free, so a bend in a lane points to the object placed there. A bake is started by
// BakeFromScene, Rebuild, a NavMeshSurface, or the first query or destination while there is no
// mesh. In that last case the colliders and settings must be in place before the first use.
struct NavSceneBakeTest : ::testing::Test
{
    SceneHarness harness;
    NavMeshSystem& nav = NavMeshSystem::Get(harness.scene());

    GameObject& Box(const std::string& name, const Vec3& at, const Vec3& size, Transform* parent = nullptr)
    {
        GameObject& o = harness.Create(name, parent);
        o.transform().SetPosition(at);
        // No RigidBody is added, which is what makes the object level geometry; callers use the
        // returned reference to change that or to adjust the collider.
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }

    /// The benchmark level as 17 static box colliders.
    void BuildLevel(Transform* parent = nullptr)
    {
        // The centre is half a thickness below zero so that the walking surface lies at y = 0; the
        // blocks, 3 m high and centred at 1.5, stand on it.
        Box("Floor", {0, -0.5f, 0}, {100, 1, 100}, parent);
        for (float cx : navtest::obstacleCentres)
            for (float cz : navtest::obstacleCentres)
                Box("Block", {cx, 1.5f, cz}, {2, 3, 2}, parent);
    }

    /// Whether the straight walk along z = `z` from x = -45 to x = -25 is blocked.
    bool LaneBlocked(float z)
    {
        NavPath path;
        // An obstacle doesn't make this fail, because there is always a way round on the wide
        // floor. Lanes must keep clear of z = -30, -10, 10 and 30, where the level's blocks at x =
        // -30 would bend the path by themselves.
        EXPECT_TRUE(nav.CalculatePath({-45, 0, z}, {-25, 0, z}, path));
        // Two corners are just the start and the end; each further one is a bend round something.
        return path.corners.size() > 2;
    }
};

TEST_F(NavSceneBakeTest, StaticCollidersOfEveryShapeBecomeObstacles)
{
    BuildLevel();
    Box("Wall", {-35, 1, 0}, {1, 2, 4});
    harness.Create("Ball").transform().SetPosition({-35, 1, 5});
    harness.Find("Ball").AddComponent<SphereCollider>().radius = 1.0f;
    GameObject& pillar = harness.Create("Pillar");
    pillar.transform().SetPosition({-35, 1, 20});
    pillar.AddComponent<CapsuleCollider>();
    GameObject& cube = harness.Create("Crate");
    cube.transform().SetPosition({-35, 0.5f, 40});
    // The size comes from the transform's scale here, not from a collider property, so the bake
    // has to apply it to the mesh.
    cube.transform().SetLocalScale({2, 1, 2});
    cube.AddComponent<MeshCollider>().mesh = "cube";
    ASSERT_TRUE(nav.BakeFromScene());
    struct Case
    {
        const char* name;
        float z;
        bool blocked;
    } const cases[] = {{"box", 0, true},      {"sphere", 5, true},     {"capsule", 20, true},
                       {"mesh cube", 40, true}, {"open lane", -20, false}};
    // The open lane is the control: without it, a path that bends everywhere would pass.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LaneBlocked(c.z), c.blocked);
    }
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({-35, 0, 5}, hit, 0.3f)) << "no floor under the sphere";
}

TEST_F(NavSceneBakeTest, MovingThingsTriggersAndAgentsAreNotLevelGeometry)
{
    BuildLevel();
    // Each object gets a lane of its own, so the traced z of a failure names the one that was
    // wrongly baked.
    Box("Trigger", {-35, 1, 0}, {1, 2, 4}).GetComponent<BoxCollider>()->isTrigger = true;
    Box("Crate", {-35, 1, 5}, {1, 2, 4}).AddComponent<RigidBody>();
    GameObject& carried = Box("Carried", {-35, 1, 20}, {1, 2, 4});
    // The carried box has a collider but no body of its own. The body on its parent is what makes
    // it a moving thing, even a kinematic one.
    GameObject& carrier = harness.Create("Carrier");
    carrier.AddComponent<RigidBody>().isKinematic = true;
    carried.transform().SetParent(&carrier.transform());
    Box("Switched off", {-35, 1, 40}, {1, 2, 4}).GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Hidden", {-35, 1, -5}, {1, 2, 4}).SetActive(false);
    GameObject& enemy = Box("Enemy", {-35, 1, -20}, {1, 2, 1});
    enemy.AddComponent<NavAgent>();
    GameObject& player = harness.Create("Player");
    player.transform().SetPosition({-35, 1, -40});
    player.AddComponent<CharacterController>();
    ASSERT_TRUE(nav.BakeFromScene());
    for (float z : {0.0f, 5.0f, 20.0f, 40.0f, -5.0f, -20.0f, -40.0f})
    {
        SCOPED_TRACE(z);
        EXPECT_FALSE(LaneBlocked(z));
    }
}

TEST_F(NavSceneBakeTest, RebuildAfterAddingABlockChangesThePathAndReroutesAgents)
{
    BuildLevel();
    ASSERT_TRUE(nav.BakeFromScene());
    GameObject& o = harness.Create("Runner");
    o.transform().SetPosition({-45, 0, 0});
    NavAgent& agent = o.AddComponent<NavAgent>();
    const Vec3 goal{-25, 0, 0};
    ASSERT_TRUE(agent.SetDestination(goal));
    // Lets the agent get under way, so the rebuild meets it in the middle of a walk.
    harness.StepSeconds(1.0);
    ASSERT_FALSE(LaneBlocked(0));
    NavPath before;
    ASSERT_TRUE(agent.CalculatePath(goal, before));

    Box("Dropped block", {-35, 1.5f, 0}, {2, 3, 4});
    ASSERT_TRUE(nav.Rebuild());
    // The first bake made version 1, the rebuild version 2.
    EXPECT_EQ(nav.meshVersion(), 2);
    EXPECT_TRUE(LaneBlocked(0));
    NavPath after;
    // No frame runs between the two calculations, so both paths start at the same place and differ
    // only by the block.
    ASSERT_TRUE(agent.CalculatePath(goal, after));
    EXPECT_GT(after.Length(), before.Length() + 0.5f);
    EXPECT_TRUE(agent.hasPath());
    // SetDestination was not called again: the agent replanned because the mesh changed.
    EXPECT_GT(agent.path().corners.size(), 2u) << "the agent's own path bends round the block";
    bool arrived = false;
    for (int f = 0; f < 64 * 15 && !arrived; ++f)
    {
        harness.StepFrames(1);
        const Vec3 p = agent.transform().position();
        // The dropped block covers x -36 to -34 and z -2 to 2. Its hole reaches 0.6 m further on
        // the low sides and 0.8 m on the high ones, as with the level's blocks: -36.6 to -33.2 and
        // -2.6 to 2.8.
        ASSERT_FALSE(navtest::InOutline(p, -36.6f, -33.2f, -2.6f, 2.8f, 0.02f)) << p.x << ", " << p.z;
        // A path still being worked out doesn't count as arrival. An agent that lost its path
        // would, so the position is checked after the loop.
        arrived = !agent.hasPath() && !agent.pathPending();
    }
    EXPECT_TRUE(arrived);
    EXPECT_LT(math::Distance(agent.transform().position(), goal), 0.01f);
}

TEST_F(NavSceneBakeTest, FirstUseBakesTheSceneByItself)
{
    BuildLevel();
    GameObject& o = harness.Create("Walker");
    o.transform().SetPosition({-45, 0, -20});
    NavAgent& agent = o.AddComponent<NavAgent>();
    // Neither building the level nor adding the agent bakes anything; SetDestination below does.
    EXPECT_FALSE(nav.hasMesh());
    ASSERT_TRUE(agent.SetDestination({-40, 0, -20}));
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_TRUE(harness.log.Contains(LogLevel::Info, "NavMeshSystem: baked"));
    harness.StepSeconds(3.0);
    EXPECT_LT(math::Distance(o.transform().position(), Vec3(-40, 0, -20)), 0.01f);
}

TEST_F(NavSceneBakeTest, FirstUseBakesWithTheLevelsNavigationSettings)
{
    BuildLevel();
    // Must be set before the first query, since that query bakes with whatever the level says at
    // the time.
    harness.scene().System<LevelInfo>().settings.navigation.agentRadius = 1.0f;
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition({48.9f, 0, 0}, hit, 0.05f));
    // With the default settings the floor reaches 49.4, so this point would be on the mesh.
    EXPECT_FALSE(nav.SamplePosition({49.2f, 0, 0}, hit, 0.05f)) << "eroded by the level's 1 m radius";
    EXPECT_FLOAT_EQ(nav.settings.agentRadius, 1.0f);
}

TEST_F(NavSceneBakeTest, SurfaceBakesItsChildrenOnItsLayersWithItsSettings)
{
    GameObject& level = harness.Create("Level");
    auto& surface = level.AddComponent<NavMeshSurface>();
    BuildLevel(&level.transform());
    Box("Outside the level", {-35, 1, 0}, {1, 2, 4});
    Box("Decoration", {-35, 1, 5}, {1, 2, 4}, &level.transform()).SetLayer(5);
    Box("Wall", {-35, 1, 20}, {1, 2, 4}, &level.transform());
    surface.collectObjects = NavMeshSurface::CollectObjects::Children;
    // All layers except 5, the one the decoration is on.
    surface.layerMask = ~(1 << 5);
    surface.overrideSettings = true;
    surface.settings.agentRadius = 1.0f;
    ASSERT_TRUE(surface.BuildNavMesh());
    EXPECT_FALSE(LaneBlocked(0)) << "not under the surface";
    EXPECT_FALSE(LaneBlocked(5)) << "layer left out";
    EXPECT_TRUE(LaneBlocked(20));
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition({49.2f, 0, 0}, hit, 0.05f)) << "eroded by the surface's 1 m radius";
    EXPECT_TRUE(nav.SamplePosition({48.9f, 0, 0}, hit, 0.05f));

    // A rebuild repeats the surface's bake, not a plain scene bake.
    harness.Find("Wall").SetActive(false);
    ASSERT_TRUE(nav.Rebuild());
    EXPECT_FALSE(LaneBlocked(20));
    // The box outside the level is still active at z = 0, so a plain scene bake would block this
    // lane.
    EXPECT_FALSE(LaneBlocked(0));
}
} // namespace
} // namespace ft
