// levels/generated.json as the game runs it: the course is built and baked at start, and the two
// guards then patrol up its ramps, each reaching every point of its route.
#include "harness/SceneHarness.h"

#include "engine/level/LevelLoader.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "presentation/SceneGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ft
{
namespace
{
// Loads the generated level, lets one frame build and bake the course, then runs it for 5760
// frames while noting how near each guard comes to the points of its route. A Route keeps the
// smallest distance seen per point, so neither the order nor the time of the visits matters. At
// the end each of those minimums has to be under one unit.
TEST(GeneratedLevelTest, GuardsPatrolTheGeneratedRampsOnceTheBakeIsDone)
{
    SceneHarness h;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, "levels/generated.json", problems));
    // Each problem becomes a failure of its own without ending the test, so all of them are
    // listed.
    for (const LoadProblem& p : problems)
        ADD_FAILURE() << p.ToString();
    h.StepFrames(1);
    EXPECT_EQ(h.Find("Terrain").transform().childCount(), 1 + SceneGenerator::blockCount);
    // Twelve triangles per child, as a box has: six faces of two triangles. A block left out of
    // the bake would lower the sum.
    EXPECT_EQ(NavMeshSystem::Get(h.scene()).lastBake().triangleCount, 12 * (1 + SceneGenerator::blockCount));

    struct Route
    {
        const char* guard;
        const char* points;
        std::vector<float> closest;
    };
    std::vector<Route> routes{{"WestGuard", "Routes/West", {}}, {"EastGuard", "Routes/East", {}}};
    // One entry per point, started far above any distance in the level so that the first frame's
    // measurement replaces it.
    for (Route& r : routes)
        r.closest.assign(static_cast<size_t>(h.Find(r.points).transform().childCount()), 1e9f);
    for (int i = 0; i < 64 * 90; ++i)
    {
        h.StepFrames(1);
        for (Route& r : routes)
        {
            const Vec3 at = h.Find(r.guard).transform().position();
            const Transform& points = h.Find(r.points).transform();
            for (int k = 0; k < points.childCount(); ++k)
                r.closest[static_cast<size_t>(k)] =
                    std::min(r.closest[static_cast<size_t>(k)], math::Distance(at, points.GetChild(k)->position()));
        }
    }
    for (const Route& r : routes)
        for (size_t k = 0; k < r.closest.size(); ++k)
            EXPECT_LT(r.closest[k], 1.0f) << r.guard << " never came to point P" << k;
}
} // namespace
} // namespace ft
