// Navigation as a level file sets it up: colliders, a link and an agent, with no code baking.
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Loads a level from text and walks its agent across a one-way link between two platforms, with
// the mesh baked from the level's own colliders and settings. The bake happens when the agent is
// first given a goal. The agent doesn't cross by itself, so the test waits for it to reach the
// link, completes the crossing and lets it walk on.
const char* const twoPlatforms = R"({
  "format": 1,
  "settings": { "navigation": { "agentRadius": 0.5, "agentHeight": 2.0, "maxClimb": 0.4, "maxSlope": 45, "cellSize": 0.2 } },
  "objects": [
    { "name": "West", "position": [-10.5, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [19, 1, 20] } ] },
    { "name": "East", "position": [10.5, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [19, 1, 20] } ] },
    { "name": "Bridge", "components": [
        { "type": "NavLink", "start": [-1.2, 0, 0], "end": [1.2, 0, 0], "bidirectional": false, "width": 0 } ] },
    { "name": "Grunt", "position": [-10, 0, 4], "components": [
        { "type": "NavAgent", "speed": 5, "acceleration": 20, "stoppingDistance": 0.5,
          "autoTraverseOffMeshLink": false, "avoidance": false } ] }
  ]
})";

TEST(NavLevelTest, AgentFromALevelCrossesItsLinkOneWayOnly)
{
    SceneHarness harness;
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(harness.engine, twoPlatforms, "nav.json", problems);
    ASSERT_TRUE(scene) << (problems.empty() ? "" : problems.front().message);
    // Hands the scene to the engine, which leaves the local pointer empty, so the agent is looked
    // up through the harness.
    harness.engine.SetScene(std::move(scene));
    NavAgent* agent = harness.Find("Grunt").GetComponent<NavAgent>();
    ASSERT_NE(agent, nullptr);

    const Vec3 goal{10, 0, 4};
    ASSERT_TRUE(agent->SetDestination(goal)) << "the level's colliders are baked on first use";
    harness.StepFrames(1);
    EXPECT_EQ(agent->pathStatus(), NavPath::Complete);
    bool waited = false;
    for (int f = 0; f < 64 * 10 && !waited; ++f)
    {
        harness.StepFrames(1);
        waited = agent->isOnOffMeshLink();
    }
    ASSERT_TRUE(waited);
    // The level gives 1.2 as the link's end, but the platform's walkable part starts further in
    // than its edge at 1.0, so the end is moved onto the mesh.
    EXPECT_NEAR(agent->currentOffMeshLinkData().endPos.x, 1.6f, 0.05f);
    agent->CompleteOffMeshLink();
    harness.StepSeconds(3.0);
    const float left = math::Distance(agent->transform().position(), goal);
    EXPECT_LE(left, 0.5f + 0.01f);
    EXPECT_GE(left, 0.45f) << "stops at its stopping distance";

    NavPath back;
    NavMeshSystem& nav = NavMeshSystem::Get(harness.scene());
    ASSERT_TRUE(nav.CalculatePath(goal, {-10, 0, 4}, back));
    // CalculatePath returns true for a Partial path as well, so the status decides whether the
    // goal can be reached.
    EXPECT_EQ(back.status, NavPath::Partial) << "the link leads east only";
    EXPECT_FLOAT_EQ(nav.settings.maxClimb, 0.4f) << "baked with the level's settings";
}
} // namespace
} // namespace ft
