// Links onto a ledge that walking cannot reach: both the one starting on the lowest ground and the
// one starting on the ledge are baked, with the climb as small as a cell (where a start given on
// the ground used to be dropped as lying under the mesh), and a path over the ledge takes them.
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
TEST(NavLinkFromGroundTest, LinksFromTheLowestGroundAndFromTheLedgeAreBothBaked)
{
    for (const float climb : {0.2f, 0.4f, 0.9f})
    {
        SCOPED_TRACE(climb);
        SceneHarness h;
        NavMeshSystem& nav = NavMeshSystem::Get(h.scene());
        auto addLink = [&](const Vec3& a, const Vec3& b) {
            NavLink& l = h.Create("Link").AddComponent<NavLink>();
            l.start = a;
            l.end = b;
            l.bidirectional = false;
        };
        addLink({0, 0, -7}, {0, 1.6f, -5}); // up from the ground
        addLink({0, 1.6f, -3}, {0, 0, -1}); // down the far side
        NavBuildSettings s;
        s.cellSize = 0.25f;
        s.cellHeight = 0.2f;
        s.maxClimb = climb;
        s.maxSlope = 40.0f;
        ASSERT_TRUE(nav.Bake(s, {NavSourceMesh::Box({0, -0.5f, 0}, {40, 1, 40}),
                                 NavSourceMesh::Box({0, 0.8f, -4}, {6, 1.6f, 4})}));
        EXPECT_EQ(nav.lastBake().offMeshConnectionCount, 2);
        NavPath path;
        ASSERT_TRUE(nav.CalculatePath({0, 0, -10}, {0, 0, 2}, path));
        EXPECT_EQ(path.status, NavPath::Complete);
        bool overTheTop = false;
        for (const Vec3& c : path.corners)
            overTheTop = overTheTop || c.y > 1.5f;
        EXPECT_TRUE(overTheTop) << "one-way links up and down make the way over the ledge the short one";
    }
}
} // namespace
} // namespace ft
