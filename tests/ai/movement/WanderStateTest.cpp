// The wander state: random floor points ahead, inside the circle around its anchor.
#include "MovementTestKit.h"

#include "ai/core/WanderState.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ft::aitest
{
namespace
{
// Runs a wandering agent over a floor built in code and judges it by the destinations it chooses.
// SetUp creates the collider and points the state's layer mask at it; the Wander helper then
// finishes the agent, bakes the navigation mesh and records goals while frames pass. The anchor,
// radius and start position must therefore be set before Wander is called. The last test steps the
// frames itself because it also samples the facing direction.
constexpr int floorLayer = 8;

struct WanderTest : MovementTest
{
    WanderState& wander = agent.State<WanderState>("Wander");
    std::vector<Vec3> goals;

    void SetUp() override
    {
        GameObject& floor = h.Create("Floor");
        floor.SetLayer(floorLayer);
        BoxCollider& box = floor.AddComponent<BoxCollider>();
        // Centred half a unit down with a height of 1, the box has its top face at y = 0, which
        // the goal height check relies on.
        box.center = {0, -0.5f, 0};
        box.size = {60, 1, 60};
        wander.floorLayers = 1 << floorLayer;
        wander.movementSpeed = 3.0f;
        agent.fsm.initialState = &wander;
        AddNavAgent();
    }
    /// Ends the set-up, bakes the mesh from the floor's collider and wanders for `seconds`,
    /// noting every new goal.
    void Wander(double seconds)
    {
        agent.Finish();
        // A failed assertion returns from this helper only; goals then stays empty and the
        // caller's size check ends the test.
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).BakeFromScene());
        StepUntil(seconds, [&] {
            const Vec3 goal = agent.fsm.currentDestination();
            // A destination held over many frames gives one entry, since only a change from the
            // last one is stored.
            if (goals.empty() || goals.back() != goal)
                goals.push_back(goal);
            return false;
        });
    }
};

TEST_F(WanderTest, ItPicksFloorPointsWithinTheAnchorsRadiusAndWalksToThem)
{
    GameObject& anchor = Point("Anchor", {2, 0, -1});
    wander.anchorPoint = &anchor.transform();
    wander.maxDistanceFromAnchor = 6.0f;
    agent.agentObject.transform().SetPosition({2, 0, -1});
    Wander(30.0);
    ASSERT_GE(goals.size(), 4u) << "it keeps picking new points as it reaches them";
    for (const Vec3& g : goals)
    {
        EXPECT_LE(math::Distance(g, anchor.transform().position()), 6.0f + 1e-4f);
        EXPECT_NEAR(g.y, 0.0f, 1e-3f) << "a point on the floor's top";
    }
    float spread = 0.0f;
    for (const Vec3& g : goals)
        spread = std::max(spread, math::Distance(g, goals.front()));
    EXPECT_GT(spread, 2.0f) << "the points are spread out, not one spot";
    float farthest = 0.0f;
    for (const Vec3& g : goals)
        farthest = std::max(farthest, math::Distance(g, anchor.transform().position()));
    EXPECT_GT(farthest, 4.0f) << "the points cover the whole circle, out to near its edge";
    EXPECT_LT(math::Distance(AgentPos(), anchor.transform().position()), 6.5f);
    EXPECT_EQ(agent.fsm.currentState(), &wander) << "wandering never ends by itself";
}

TEST_F(WanderTest, WithoutAnAnchorItWandersAroundWhereItEnteredTheState)
{
    // This is 15 units from the origin, three times the radius, so goals centred on the origin
    // would fail the distance check.
    const Vec3 entry{-12, 0, 9};
    agent.agentObject.transform().SetPosition(entry);
    wander.maxDistanceFromAnchor = 5.0f;
    Wander(20.0);
    ASSERT_GE(goals.size(), 3u);
    float farthest = 0.0f;
    for (const Vec3& g : goals)
    {
        EXPECT_LE(math::Distance(g, entry), 5.0f + 1e-4f);
        farthest = std::max(farthest, math::Distance(g, entry));
    }
    EXPECT_GT(farthest, 3.3f) << "not only a small circle in the middle";
}

TEST_F(WanderTest, WithNoFloorInReachItStaysAndTurnsToLookElsewhere)
{
    // Bit 9 is set here and the floor is on layer 8, so the masks share no bit.
    wander.floorLayers = 1 << (floorLayer + 1); // the floor is not on it
    wander.maxDistanceFromAnchor = 50.0f;
    std::vector<Vec3> looks;
    agent.Finish();
    ASSERT_TRUE(NavMeshSystem::Get(h.scene()).BakeFromScene());
    StepUntil(2.0, [&] {
        EXPECT_LT(math::Magnitude(agent.fsm.currentDestination()), 0.01f)
            << "the state's own position is the fallback";
        const Vec3 look = agent.statesObject.transform().forward();
        // Directions less than 0.1 apart count as one look; a quarter turn moves the tip by about
        // 1.41 and is stored as new.
        if (std::none_of(looks.begin(), looks.end(), [&](const Vec3& l) { return math::Distance(l, look) < 0.1f; }))
            looks.push_back(look);
        return false;
    });
    EXPECT_LT(math::Magnitude(AgentPos()), 0.01f);
    EXPECT_GE(looks.size(), 2u) << "the state's object turns, so later searches look another way";
    for (const Vec3& l : looks)
        EXPECT_NEAR(l.y, 0.0f, 1e-4f) << "quarter turns about the vertical";
}
} // namespace
} // namespace ft::aitest
