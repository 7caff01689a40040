// Baking the benchmark level and asking the mesh for paths, nearest points, rays and edges.
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"
#include "NavTestLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
// Each test starts from the mesh that SetUp bakes out of the floor and its sixteen blocks, puts
// queries to it and compares the answers with outlines worked out by hand. Those outlines allow
// for erosion: a block centred at c leaves a hole from c - 1.6 to c + 1.8, and the floor ends at
// 49.4 instead of 50. ForEachPoint samples a path for the two clearance checks. Some tests bake
// again or clear the mesh, which stays within that test because gtest builds a new fixture, and
// with it a new harness, for each one.
struct NavMeshQueryTest : ::testing::Test
{
    // The harness has to be declared before nav: members are initialised in order, and nav is a
    // reference obtained from the harness's scene.
    SceneHarness harness;
    NavMeshSystem& nav = NavMeshSystem::Get(harness.scene());
    NavBuildSettings settings;

    // A fatal failure here makes gtest skip the test body, so no query runs on a level that did
    // not bake.
    void SetUp() override { ASSERT_TRUE(nav.Bake(settings, navtest::FloorWithBlocks())); }

    /// No point of the polyline (sampled every 1 %) lies inside a block's hole (`margin` or more
    /// inside its outline).
    static void ExpectClearOfHoles(const NavPath& path, float margin = 0.02f)
    {
        ForEachPoint(path, [&](const Vec3& p, size_t leg, float cx, float cz) {
            EXPECT_FALSE(navtest::InHole(p, cx, cz, margin))
                << "leg " << leg << " enters the hole at " << cx << ", " << cz << " at " << p.x << ", " << p.z;
        });
    }
    /// An agent of radius 0.5 centred on the polyline never overlaps a block.
    static void ExpectClearOfBlocks(const NavPath& path)
    {
        ForEachPoint(path, [&](const Vec3& p, size_t leg, float cx, float cz) {
            // The gap to the block along each axis, zero within its half width of 1 m. A point 1.6
            // m west of the centre gives dx 0.6 and dz 0, and 0.6 passes the limit of 0.48; a
            // point inside the block gives 0 and fails.
            const float dx = std::max(0.0f, std::fabs(p.x - cx) - 1.0f);
            const float dz = std::max(0.0f, std::fabs(p.z - cz) - 1.0f);
            EXPECT_GE(std::sqrt(dx * dx + dz * dz), 0.5f - 0.02f)
                << "leg " << leg << " brushes the block at " << cx << ", " << cz << " at " << p.x << ", " << p.z;
        });
    }
    template <typename Fn> static void ForEachPoint(const NavPath& path, Fn check)
    {
        // Legs join neighbouring corners, so a path with fewer than two corners passes without a
        // single check. Callers therefore assert that the path was found before they test its
        // clearance.
        for (size_t i = 1; i < path.corners.size(); ++i)
            for (float t = 0.0f; t <= 1.0f; t += 0.01f)
                for (float cx : navtest::obstacleCentres)
                    for (float cz : navtest::obstacleCentres)
                        check(math::Lerp(path.corners[i - 1], path.corners[i], t), i, cx, cz);
    }
};

TEST_F(NavMeshQueryTest, BakesOneFloorWithAHoleAroundEachBlock)
{
    EXPECT_EQ(nav.lastBake().tileCount, 1);
    EXPECT_GT(nav.lastBake().polygonCount, 16);
    struct Case
    {
        const char* name;
        Vec3 point;
        bool onMesh;
    } const cases[] = {
        {"open floor", {0, 0, 0}, true},
        {"just inside the eroded floor edge", {49.3f, 0, 0}, true},
        {"beyond the eroded floor edge", {49.6f, 0, 0}, false},
        {"west of the block at (-30,-30), outside its hole", {-31.75f, 0, -30}, true},
        {"west of the block, inside its hole", {-31.45f, 0, -30}, false},
        {"east of the block, outside its hole", {-28.05f, 0, -30}, true},
        {"east of the block, inside its hole", {-28.35f, 0, -30}, false},
        {"block centre", {10, 0, 10}, false},
        {"block top", {10, 3, 10}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        // The range must stay below the distance from the off-mesh probes to the mesh, or they
        // would snap onto it. The closest of them, at x = -31.45 and x = -28.35, are 0.15 m inside
        // the hole's outline.
        EXPECT_EQ(nav.SamplePosition(c.point, hit, 0.05f), c.onMesh);
        if (c.onMesh)
        {
            EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
        }
    }
}

TEST_F(NavMeshQueryTest, PathAroundABlockBendsAtItsCorners)
{
    // Straight through the block at (-30, -30).
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-34, 0, -30}, {-26, 0, -30}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
    // A straight walk has two corners, its start and end, so three means at least one bend.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(path.corners.front().x, -34.0f, 1e-3f);
    EXPECT_NEAR(path.corners.back().x, -26.0f, 1e-3f);
    // Every bend sits on the hole's outline at one of its cut corners, not out in the open.
    for (size_t i = 1; i + 1 < path.corners.size(); ++i)
    {
        const Vec3& c = path.corners[i];
        SCOPED_TRACE(i);
        // Depth inside the hole from the nearer side, along x and along z. A bend at (-31.6,
        // -31.0) gives u = 0 and v = 0.6: it lies on a side and within 0.65 m of the corner. The
        // middle of the west side, (-31.6, -30), gives v = 1.6 and fails the second check.
        const float u = std::min(c.x + 31.6f, -28.2f - c.x), v = std::min(c.z + 31.6f, -28.2f - c.z);
        EXPECT_NEAR(std::min(std::fabs(u), std::fabs(v)), 0.0f, 0.05f) << "on a side: " << c.x << ", " << c.z;
        EXPECT_LE(std::max(u, v), 0.65f) << "at a corner: " << c.x << ", " << c.z;
    }
    ExpectClearOfHoles(path);
    ExpectClearOfBlocks(path);
    // The straight line is 8 m. The detour has to be longer, but stays under 14.8 m, which is that
    // line plus two sides of the 3.4 m wide hole.
    EXPECT_GT(path.Length(), 8.5f);
    EXPECT_LT(path.Length(), 8.0f + 2.0f * 3.4f);
}

TEST_F(NavMeshQueryTest, LongPathAcrossTheLevelStaysClearOfAllBlocks)
{
    NavPath path;
    // The straight diagonal runs through the four blocks whose centres have x equal to z, so the
    // path can't be clear without going round them.
    ASSERT_TRUE(nav.CalculatePath({-45, 0, -45}, {45, 0, 45}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
    ExpectClearOfHoles(path);
    ExpectClearOfBlocks(path);
    // About 127.3 m in a straight line; all detours together may add no more than 2 m.
    EXPECT_NEAR(path.Length(), math::Distance(Vec3(-45, 0, -45), Vec3(45, 0, 45)), 2.0f);
}

TEST_F(NavMeshQueryTest, UnreachableGoalsGivePartialOrInvalidPaths)
{
    // A separate platform east of the floor, not joined to it.
    std::vector<NavSourceMesh> level = navtest::FloorWithBlocks();
    // It spans x from 60 to 80 with its top at y = 0, level with the floor, so only the 10 m gap
    // keeps the two apart.
    level.push_back(NavSourceMesh::Box({70, -0.5f, 0}, {20, 1, 20}));
    ASSERT_TRUE(nav.Bake(settings, level));

    NavPath path;
    // A partial path still counts as success, so callers who need to reach the goal must look at
    // the status too.
    EXPECT_TRUE(nav.CalculatePath({0, 0, 0}, {70, 0, 0}, path));
    EXPECT_EQ(path.status, NavPath::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(path.corners.back().x, 49.4f, 0.1f) << "ends at the floor's edge nearest the goal";

    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {200, 0, 0}, path)) << "goal far off any mesh";
    EXPECT_EQ(path.status, NavPath::Invalid);
    // The same path object still held the corners of the partial result, so a failed query has to
    // empty it.
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(nav.CalculatePath({0, 20, 0}, {10, 0, 0}, path)) << "start high above the mesh";
    EXPECT_EQ(path.status, NavPath::Invalid);
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinRange)
{
    NavMeshHit hit;
    // From the block's centre the mesh starts 1.6 m away to the west and south and 1.8 m away to
    // the east and north. A range of 1 m reaches none of these, a range of 2 m reaches all four.
    EXPECT_FALSE(nav.SamplePosition({-30, 0, -30}, hit, 1.0f)) << "the block's hole is wider than 1 m each way";
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(nav.SamplePosition({-30, 0, -30}, hit, 2.0f));
    EXPECT_NEAR(hit.distance, 1.6f, 0.05f) << "the west and south sides are nearest";
    // West and south tie, and either may win. The smaller coordinate is -31.6 in both cases:
    // (-31.6, -30) or (-30, -31.6).
    EXPECT_NEAR(std::min(hit.position.x, hit.position.z), -31.6f, 0.05f);
    // The point hangs 1 m above open floor, so the whole distance is vertical.
    ASSERT_TRUE(nav.SamplePosition({5, 1.0f, 5}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.05f);
}

TEST_F(NavMeshQueryTest, RaycastStopsAtWallsAlongTheSurface)
{
    NavMeshHit hit;
    // True means the ray was stopped. It travels from x = -40 to the hole's west side at -31.6,
    // which is 8.4 m, and the normal points back towards the start.
    EXPECT_TRUE(nav.Raycast({-40, 0, -30}, {-20, 0, -30}, hit)) << "the block's hole is in the way";
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -31.6f, 0.05f);
    EXPECT_NEAR(hit.distance, 8.4f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

    EXPECT_FALSE(nav.Raycast({-40, 0, -20}, {-20, 0, -20}, hit)) << "a free lane between the blocks";
    EXPECT_FALSE(hit.hit);
    // An unhindered ray reports its own end as the position.
    EXPECT_NEAR(hit.position.x, -20.0f, 1e-3f);

    EXPECT_TRUE(nav.Raycast({40, 0, 0}, {60, 0, 0}, hit)) << "the floor's edge";
    EXPECT_NEAR(hit.position.x, 49.4f, 0.05f);

    // False does not always mean a free way: a start without mesh also returns false, with hit.hit
    // unset.
    EXPECT_FALSE(nav.Raycast({0, 30, 0}, {5, 30, 0}, hit)) << "no mesh under the start";
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshQueryTest, FindClosestEdgeReportsTheNearestWall)
{
    NavMeshHit hit;
    ASSERT_TRUE(nav.FindClosestEdge({-33, 0, -30}, hit));
    EXPECT_NEAR(hit.distance, 1.4f, 0.05f);
    EXPECT_NEAR(hit.position.x, -31.6f, 0.05f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-2f);
    EXPECT_FALSE(nav.FindClosestEdge({0, 50, 0}, hit));
}

TEST_F(NavMeshQueryTest, QueriesWithoutAMeshFailCleanly)
{
    nav.ClearMesh();
    EXPECT_FALSE(nav.hasMesh());
    NavPath path;
    NavMeshHit hit;
    // These points lay on the floor of the mesh baked in SetUp, so only its removal can make the
    // queries fail.
    EXPECT_FALSE(nav.CalculatePath({0, 0, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, NavPath::Invalid);
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, hit, 10));
    EXPECT_FALSE(nav.Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

TEST_F(NavMeshQueryTest, BadSettingsOrGeometryFailTheBakeAndKeepTheOldMesh)
{
    NavBuildSettings bad = settings;
    bad.cellSize = 0.0f;
    harness.ExpectError("bake failed");
    EXPECT_FALSE(nav.Bake(bad, navtest::FloorWithBlocks()));
    NavSourceMesh broken;
    broken.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 needs a third vertex, and there are only two. The settings are the good ones here,
    // so the geometry alone fails the bake.
    broken.indices = {0, 1, 2};
    EXPECT_FALSE(nav.Bake(settings, {broken}));
    EXPECT_TRUE(harness.log.Contains(LogLevel::Error, "indexes past the vertices"));
    NavPath path;
    EXPECT_TRUE(nav.CalculatePath({0, 0, 0}, {5, 0, 5}, path)) << "the earlier mesh is still there";
}

// A box scaled to nothing along one side has no cell to walk on: an empty mesh, not a voxel field
// zero cells wide that the rasteriser writes past.
TEST_F(NavMeshQueryTest, GeometryWithoutBreadthBakesNoMesh)
{
    for (const Vec3& size : {Vec3(0, 1, 60), Vec3(60, 1, 0), Vec3(0, 0, 0)})
    {
        SCOPED_TRACE(size.x == 0 ? (size.z == 0 ? "a point" : "no width") : "no depth");
        // The builder is called directly, so its result can be examined without replacing the mesh
        // in nav. An empty error with a null mesh tells "nothing to walk on" apart from a failed
        // bake.
        const NavBuildResult r = BuildNavMesh(settings, {NavSourceMesh::Box({0, -0.5f, 0}, size)}, {});
        EXPECT_EQ(r.error, "");
        EXPECT_FALSE(r.mesh);
        EXPECT_EQ(r.tileCount, 0);
    }
}

TEST_F(NavMeshQueryTest, TiledBakeAgreesWithTheSingleTileOne)
{
    // Measured on the single-tile mesh from SetUp, so it has to come before the tiled bake
    // replaces that mesh.
    NavPath single;
    ASSERT_TRUE(nav.CalculatePath({-34, 0, -30}, {-26, 0, -30}, single));
    NavBuildSettings tiled = settings;
    tiled.tileSize = 64;
    ASSERT_TRUE(nav.Bake(tiled, navtest::FloorWithBlocks()));
    EXPECT_EQ(nav.lastBake().tileCount, 64);
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-34, 0, -30}, {-26, 0, -30}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
    // Tiles cut the outlines differently; simplified edges may stray by up to edgeMaxError cells.
    ExpectClearOfBlocks(path);
    EXPECT_NEAR(path.Length(), single.Length(), 0.2f);
    // Going from corner to corner crosses many tile borders, so a complete path shows that the
    // tiles are joined.
    ASSERT_TRUE(nav.CalculatePath({-45, 0, -45}, {45, 0, 45}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
}
} // namespace
} // namespace ft
