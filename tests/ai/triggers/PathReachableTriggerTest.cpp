// Whether the nearest target can be reached by walking, on a baked navigation mesh: a floor and a
// separate island; a target above the path's end; the cases that cannot be told.
#include "TriggerTestKit.h"

#include "ai/behaviours/PathReachableTrigger.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct PathReachableTest : TriggerFixture
{
    PathReachableTrigger& reach = Probe<PathReachableTrigger>();

    /// A floor 20 units square round the origin and an island beyond a 10-unit gap, tops at y = 0.
    void BakeFloorAndIsland()
    {
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{},
                                                       {NavSourceMesh::Box({0, -0.5f, 0}, {20, 1, 20}),
                                                        NavSourceMesh::Box({25, -0.5f, 0}, {10, 1, 10})}));
    }
    void AddNavAgent() { agent.agentObject.AddComponent<NavAgent>().avoidance = false; }
};

TEST_F(PathReachableTest, ReachableOnTheFloorAndNotOnTheIsland)
{
    BakeFloorAndIsland();
    AddNavAgent();
    Start();
    Transform& player = AddPlayer({6, 0, 4});
    EXPECT_TRUE(Fires(reach));
    player.SetPosition({25, 0, 0});
    EXPECT_FALSE(Fires(reach)) << "the path ends at the floor's edge (a new path for the moved target)";
    player.SetPosition({-7, 0, -7});
    EXPECT_TRUE(Fires(reach));

    // The nearest target decides.
    AddPlayer({25, 0, 2}, "Far");
    EXPECT_TRUE(Fires(reach));
    player.SetPosition({40, 0, 40});
    EXPECT_FALSE(Fires(reach)) << "now the one on the island is nearest";
}

TEST_F(PathReachableTest, ATargetAboveThePathsEndCountsOnlyWhenHeightIsIgnored)
{
    BakeFloorAndIsland();
    AddNavAgent();
    Start();
    AddPlayer({6, 2, 0}); // two units above the floor: the path ends on the floor below it
    EXPECT_TRUE(Fires(reach));
    reach.ignoreYPosition = false;
    EXPECT_FALSE(Fires(reach));
    reach.ureachableThreshold = 2.1f;
    EXPECT_TRUE(Fires(reach));
}

TEST_F(PathReachableTest, WhatCannotBeToldPassesWhicheverWayItIsInverted)
{
    BakeFloorAndIsland();
    Start();
    for (const bool invert : {false, true})
    {
        SCOPED_TRACE(invert ? "inverted" : "plain");
        reach.invertResult = invert;
        EXPECT_TRUE(Fires(reach)) << "no navigation agent, no target";
        AddPlayer({25, 0, 0}, invert ? "B" : "A");
        EXPECT_TRUE(Fires(reach)) << "no navigation agent";
    }
}

TEST_F(PathReachableTest, WithoutAMeshOrATargetItPasses)
{
    AddNavAgent();
    NavMeshSystem::Get(h.scene()).autoBake = false;
    Start();
    reach.invertResult = true;
    EXPECT_TRUE(Fires(reach)) << "no target";
    AddPlayer({5, 0, 0});
    EXPECT_TRUE(Fires(reach)) << "no mesh: the path is invalid";
}
} // namespace
} // namespace ft::aitest
