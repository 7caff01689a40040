// The bake cache: equal inputs give the stored mesh (and a mesh that answers queries like a fresh
// one); any change to the geometry, a matrix, the settings or a link bakes afresh.
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Checks when a bake may reuse a stored mesh, by watching the hit and miss counters around
// repeated bakes of one floor with a block on it. The cache and its switch are shared between
// scenes, so the fixture clears the cache before a test and switches it back on afterwards, or one
// test would change the counts of the next.
struct NavBakeCacheTest : ::testing::Test
{
    SceneHarness h;
    NavMeshSystem& nav = NavMeshSystem::Get(h.scene());
    std::vector<NavSourceMesh> sources{NavSourceMesh::Box({0, -0.5f, 0}, {20, 1, 20}),
                                       NavSourceMesh::Box({0, 1, 0}, {2, 2, 2})};

    NavBakeCacheTest() { NavBakeCache::Clear(); }
    // Runs even when a test fails halfway, so a switched-off cache can't carry over into later
    // tests.
    ~NavBakeCacheTest() override { NavBakeCache::SetEnabled(true); }

    float PathLength(const Vec3& from, const Vec3& to)
    {
        NavPath path;
        EXPECT_TRUE(nav.CalculatePath(from, to, path));
        return path.Length();
    }
};

TEST_F(NavBakeCacheTest, EqualInputsTakeTheStoredMesh)
{
    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    // The 2 m block stands between the two points, so the path is longer than the 16 m straight
    // line; a stored mesh that lost the block would give just 16.
    const float fresh = PathLength({-8, 0, 0}, {8, 0, 0});
    const int polygons = nav.lastBake().polygonCount;
    EXPECT_EQ(NavBakeCache::Misses(), 1);

    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    EXPECT_EQ(NavBakeCache::Hits(), 1);
    EXPECT_EQ(nav.lastBake().polygonCount, polygons);
    EXPECT_FLOAT_EQ(PathLength({-8, 0, 0}, {8, 0, 0}), fresh) << "round the block as before";
    EXPECT_GT(fresh, 16.0f);

    // Another scene loading the same level takes it too.
    SceneHarness other;
    ASSERT_TRUE(NavMeshSystem::Get(other.scene()).Bake(NavBuildSettings{}, sources));
    EXPECT_EQ(NavBakeCache::Hits(), 2);
}

TEST_F(NavBakeCacheTest, AnyChangedInputBakesAfresh)
{
    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    struct Case
    {
        const char* what;
        std::function<void(std::vector<NavSourceMesh>&, NavBuildSettings&)> change;
    };
    const Case cases[] = {
        {"one box moved", [](auto& s, auto&) { s[1] = NavSourceMesh::Box({3, 1, 0}, {2, 2, 2}); }},
        {"a matrix", [](auto& s, auto&) { s[1].localToWorld = glm::translate(Mat4(1.0f), Vec3(0, 0, 4)); }},
        {"walkable flag", [](auto& s, auto&) { s[1].walkable = false; }},
        {"agent radius", [](auto&, auto& st) { st.agentRadius = 0.8f; }},
        {"cell size", [](auto&, auto& st) { st.cellSize = 0.25f; }},
    };
    int misses = NavBakeCache::Misses();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps the changes from adding up: a case differs from the first
        // bake in one input alone, so a miss can be put down to that input.
        std::vector<NavSourceMesh> changed = sources;
        NavBuildSettings settings;
        c.change(changed, settings);
        ASSERT_TRUE(nav.Bake(settings, changed));
        EXPECT_EQ(NavBakeCache::Misses(), ++misses);
        EXPECT_EQ(NavBakeCache::Hits(), 0);
    }
    // A link added to the scene is part of the bake's inputs too.
    GameObject& o = h.Create("Link");
    NavLink& link = o.AddComponent<NavLink>();
    link.start = {-8, 0, 8};
    link.end = {8, 0, 8};
    // Sources and settings equal those of the first bake, so the miss comes from the link alone.
    // Repeating the bake with the link in place then hits.
    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    EXPECT_EQ(NavBakeCache::Misses(), ++misses);
    EXPECT_EQ(nav.lastBake().offMeshConnectionCount, 1);
    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    EXPECT_EQ(NavBakeCache::Hits(), 1);
    EXPECT_EQ(nav.lastBake().offMeshConnectionCount, 1) << "the stored mesh keeps its link";
}

TEST_F(NavBakeCacheTest, SwitchedOffEveryBakeRunsInFull)
{
    NavBakeCache::SetEnabled(false);
    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    ASSERT_TRUE(nav.Bake(NavBuildSettings{}, sources));
    EXPECT_EQ(NavBakeCache::Hits(), 0);
    EXPECT_FALSE(h.log.Contains(LogLevel::Info, "bake cache"));
}
} // namespace
} // namespace ft
