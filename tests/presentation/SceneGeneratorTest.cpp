// The generated course: eleven copies of the block at their places under the terrain, all standing
// before the navigation mesh is rebuilt, and a mesh that leads up the ramps onto the platforms.
#include "harness/SceneHarness.h"

#include "ai/behaviours/NavMeshBaker.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Scene.h"
#include "presentation/SceneGenerator.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Sets up a terrain with a ground box, an inactive template block and a generator object, then
// checks what the generator builds and what the navigation mesh makes of it. The constructor wires
// the components together, and nothing is generated until a test steps the first frame, so a test
// can still change the settings before that. Results are read from the terrain's children, the
// last bake, path queries and the log.
struct SceneGeneratorTest : ::testing::Test
{
    // Must stay the first member: the references below are bound from it in declaration order.
    SceneHarness h;
    NavMeshSystem& nav = NavMeshSystem::Get(h.scene());
    GameObject& terrain = h.Create("Terrain");
    GameObject& block = h.Create("Block");
    GameObject& generator = h.Create("Generator");
    NavMeshSurface& surface = generator.AddComponent<NavMeshSurface>();
    NavMeshBaker& baker = generator.AddComponent<NavMeshBaker>();
    SceneGenerator& scene = generator.AddComponent<SceneGenerator>();

    SceneGeneratorTest()
    {
        // The cache is static and outlives a fixture, so it is emptied to keep an earlier test's
        // bake out of this one.
        NavBakeCache::Clear();
        nav.autoBake = false;
        // Ground becomes child 0 of the terrain, so generated blocks start at index 1.
        GameObject& ground = h.Create("Ground", &terrain.transform());
        // The box is 1 high, so its top lies at y = 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {60, 1, 60};
        // A slab 4 wide, 5 long and 0.2 thick: rotated 90° it lies flat, 60° makes a 30° ramp.
        block.transform().SetLocalScale({4, 5, 0.2f});
        block.AddComponent<BoxCollider>();
        block.SetActive(false);
        baker.navMeshes = {ComponentRef<NavMeshSurface>(&surface)};
        scene.baker = &baker;
        scene.sceneBlock = ObjectRef(&block);
        scene.terrain = &terrain.transform();
    }
};

TEST_F(SceneGeneratorTest, BuildsElevenBlocksAtTheirPlacesBeforeTheBake)
{
    h.StepFrames(1);
    ASSERT_EQ(terrain.transform().childCount(), 1 + SceneGenerator::blockCount);
    struct Expected
    {
        Vec3 position;
        float pitch;
    };
    // Rows follow the order in which the blocks are created. A ramp of length 5 at 30° rises 2.5:
    // the first is centred at 0.8 and ends near 2.05, close to the platform tops at 2 + 0.1 = 2.1.
    const Expected expected[] = {{{-10, 0.8f, 0}, 60},  {{10, 0.8f, 0}, 60},   {{-10, 2, 4.5f}, 90},
                                 {{-6, 2, 4.5f}, 90},   {{-2, 2, 4.5f}, 90},   {{2, 2, 4.5f}, 90},
                                 {{6, 2, 4.5f}, 90},    {{10, 2, 4.5f}, 90},   {{-2, 3.3f, 9.4f}, 60},
                                 {{2, 3.3f, 9.4f}, 60}, {{0, 5.8f, 13.7f}, 60}};
    for (int i = 0; i < SceneGenerator::blockCount; ++i)
    {
        SCOPED_TRACE(i + 1);
        const Transform& t = *terrain.transform().GetChild(i + 1);
        EXPECT_TRUE(t.gameObject().activeSelf());
        EXPECT_LT(math::Distance(t.position(), expected[i].position), 1e-4f);
        const Quat want = math::FromEuler({expected[i].pitch, 0, 0});
        // q and -q are the same rotation, hence the absolute value; the limit allows about half a
        // degree.
        EXPECT_GT(std::fabs(glm::dot(t.rotation(), want)), 0.99999f);
        EXPECT_LT(math::Distance(t.localScale(), Vec3(4, 5, 0.2f)), 1e-5f);
    }
    // All eleven were in the bake: 12 triangles each, and the ground's.
    EXPECT_EQ(nav.lastBake().triangleCount, 12 * (1 + SceneGenerator::blockCount));
    EXPECT_FALSE(block.activeSelf()) << "the template itself stays as it was";
}

TEST_F(SceneGeneratorTest, TheBakedMeshLeadsUpTheRampsOntoThePlatforms)
{
    h.StepFrames(1);
    NavPath path;
    ASSERT_TRUE(nav.CalculatePath({-10, 0, -8}, {-6, 2.1f, 4.5f}, path));
    EXPECT_EQ(path.status, NavPath::Complete);
    EXPECT_NEAR(path.corners.back().y, 2.1f, 0.3f);
    // The goal lies on the second pair of ramps, so the path must first cross the platforms.
    ASSERT_TRUE(nav.CalculatePath({-10, 0, -8}, {0, 4.0f, 10.5f}, path));
    EXPECT_EQ(path.status, NavPath::Complete) << "on up the middle ramps";
}

TEST_F(SceneGeneratorTest, MissingSettingsAreReportedNotFatal)
{
    // Unset after the constructor but before the first step, when the generator would use them.
    scene.sceneBlock = ObjectRef();
    scene.baker = nullptr;
    h.StepFrames(1);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "sceneBlock is not set"));
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "baker is not set"));
    EXPECT_EQ(terrain.transform().childCount(), 1);
}
} // namespace
} // namespace ft
