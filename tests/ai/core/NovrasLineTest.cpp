// Sight and facing lines against colliders: the player's own collider lets the line through, a
// collider on a child of the player or anything else blocks it; the agent's body is no cover.
#include "AiTestKit.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct LineTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");
    GameObject& player = MakePlayer(h, {0, 0, 10});
    std::vector<TransformRef> players{&player.transform()};

    void SetUp() override
    {
        agent.fsm.initialState = &idle;
        Body(agent.agentObject);
        Body(player);
    }
    static void Body(GameObject& o)
    {
        CapsuleCollider& c = o.AddComponent<CapsuleCollider>();
        c.center = {0, 1, 0};
    }
    GameObject& Wall(const std::string& name, const Vec3& at, Transform* parent = nullptr)
    {
        GameObject& w = h.Create(name, parent);
        w.transform().SetPosition(at);
        w.AddComponent<BoxCollider>().size = {4, 4, 0.2f};
        return w;
    }
    bool Seen()
    {
        h.StepFrames(1); // queries see colliders as of the last physics step
        return agent.fsm.GetClosestPlayerWithinSight(players) == &player.transform();
    }
};

TEST_F(LineTest, AClearLineSeesThePlayerAndAWallBlocksIt)
{
    agent.Finish();
    EXPECT_TRUE(Seen()) << "the eye sits inside the agent's own capsule";
    GameObject& wall = Wall("Wall", {0, 1, 5});
    EXPECT_FALSE(Seen());

    wall.SetLayer(8);
    agent.fsm.raycastLayers = static_cast<int>(~(1u << 8));
    EXPECT_TRUE(Seen()) << "layers outside raycastLayers do not block";
}

TEST_F(LineTest, AColliderOnAChildOfThePlayerBlocks)
{
    agent.Finish();
    Wall("Shield", {0, 1, 9.4f}, &player.transform());
    EXPECT_FALSE(Seen());
}

TEST_F(LineTest, TheAgentsOwnBodyIsNoCover)
{
    GameObject& eye = h.Create("Eye", &agent.agentObject.transform());
    eye.transform().SetLocalPosition({0, 1.5f, -3}); // behind the body: the line crosses the agent's capsule
    agent.fsm.sightTransform = &eye.transform();
    agent.fsm.useSightTransform = true;
    agent.Finish();
    EXPECT_TRUE(Seen()) << "the agent's own collider does not block";
    Wall("Wall", {0, 1, 5});
    EXPECT_FALSE(Seen()) << "what lies beyond the agent's body still does";
}

TEST_F(LineTest, ABlockedFacingLineWarnsAndForgetsTheTarget)
{
    idle.rotates = true;
    agent.Finish();
    h.StepFrames(1);
    player.transform().SetPosition({10, 0, 0});
    agent.fsm.RotateAgent(&player.transform(), 360.0f);
    h.StepFrames(1);
    EXPECT_NEAR(agent.agentObject.transform().forward().x, 1.0f, 1e-4f) << "a clear line: the agent faces the player";

    GameObject& wall = Wall("Crate", {5, 1, 0});
    wall.transform().SetEulerAngles({0, 90, 0});
    h.StepFrames(1); // the crate reaches the physics world
    player.transform().SetPosition({0, 0, 10});
    h.StepFrames(1);
    EXPECT_EQ(h.log.Count(LogLevel::Warning,
                          "Can't rotate toward target. The object 'Crate' is in the way of 'Player'."),
              1);
    EXPECT_NEAR(agent.agentObject.transform().forward().x, 1.0f, 1e-4f) << "it keeps facing the old point";

    h.scene().DestroyImmediate(&wall);
    h.StepFrames(2);
    EXPECT_NEAR(agent.agentObject.transform().forward().x, 1.0f, 1e-4f) << "the target was forgotten";
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "Can't rotate toward target"), 1);
}

TEST_F(LineTest, TheFacingLineAcceptsOnlyTheTargetItself)
{
    idle.rotates = true;
    agent.fsm.showDebugMessages = false;
    GameObject& eye = h.Create("Eye", &agent.agentObject.transform());
    eye.transform().SetLocalPosition({0, 1.5f, -3});
    agent.fsm.sightTransform = &eye.transform();
    agent.fsm.useSightTransform = true;
    agent.Finish();
    h.StepFrames(1);
    agent.fsm.RotateAgent(&player.transform(), 360.0f);
    h.StepFrames(1); // the line crosses the agent's own body: the target is forgotten
    player.transform().SetPosition({10, 0, -3}); // a clear line from the eye now
    h.StepFrames(2);
    EXPECT_NEAR(agent.agentObject.transform().forward().z, 1.0f, 1e-4f) << "it no longer follows the player";
    EXPECT_FALSE(h.log.Contains(LogLevel::Warning, "Can't rotate")) << "showDebugMessages off";
}
} // namespace
} // namespace ft::aitest
