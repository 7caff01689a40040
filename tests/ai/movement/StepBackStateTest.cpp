// The step-back state: backing away from the closest player while facing it.
#include "MovementTestKit.h"

#include "ai/core/StepBackState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct StepBackTest : MovementTest
{
    JournalState& fighting = agent.State<JournalState>("Fighting");
    StepBackState& stepBack = agent.State<StepBackState>("StepBack");
    GateState& done = agent.State<GateState>("Done");

    void SetUp() override
    {
        stepBack.nextState = &done;
        stepBack.movementSpeed = 2.0f;
        agent.fsm.initialState = &fighting;
    }
    /// Starts in "Fighting" and steps back from there after the first frame.
    void StepBackFromFighting()
    {
        agent.Finish();
        h.StepFrames(1);
        agent.fsm.ChangeActiveState(&stepBack);
    }
};

TEST_F(StepBackTest, ItBacksAwayFacingThePlayerAndEndsAtItsPoint)
{
    for (bool withNavigation : {true, false})
    {
        SCOPED_TRACE(withNavigation ? "navigation agent" : "moved directly");
        struct StepBackScene : StepBackTest
        {
            void TestBody() override {}
        } t;
        t.SetUp();
        if (withNavigation)
        {
            t.BakeFloor();
            t.AddNavAgent();
        }
        // The agent starts at the world origin: that must not count as arriving at once.
        GameObject& player = MakePlayer(t.h, {0, 0, 2});
        t.StepBackFromFighting();
        t.h.StepFrames(1);
        EXPECT_EQ(t.agent.fsm.currentState(), &t.stepBack);
        ASSERT_TRUE(t.StepUntil(5.0, [&] { return t.agent.fsm.currentState() != &t.stepBack; }));
        EXPECT_EQ(t.agent.fsm.currentState(), &t.done);
        // 3 m beyond the player's position, on the player-to-agent line.
        EXPECT_LT(math::Distance(t.AgentPos(), {0, 0, -1}), 0.1f);
        EXPECT_NEAR(t.agent.agentObject.transform().forward().z, 1.0f, 1e-3f) << "still facing the player";
        (void)player;
    }
}

TEST_F(StepBackTest, ItFollowsThePlayerChosenOnEntryAndKeepsItsHeight)
{
    BakeFloor();
    AddNavAgent();
    GameObject& player = MakePlayer(h, {3, 0, 0});
    MakePlayer(h, {-9, 0, 0}, "Other");
    agent.agentObject.transform().SetPosition({1, 0, 0});
    StepBackFromFighting();
    h.StepSeconds(0.5);
    player.transform().SetPosition({3, 0, 4}); // it moves; the agent keeps backing from it
    ASSERT_TRUE(StepUntil(8.0, [&] { return agent.fsm.currentState() == &done; }));
    const Vec3 away = math::Normalized(AgentPos() - player.transform().position());
    EXPECT_NEAR(math::Distance(AgentPos(), player.transform().position()), 3.0f, 0.15f);
    EXPECT_NEAR(away.y, 0.0f, 1e-3f);
    EXPECT_NEAR(agent.agentObject.transform().forward().y, 0.0f, 1e-4f) << "it looks level";
}

TEST_F(StepBackTest, AStuckStepBackReturnsToThePreviousStateAndRemembersBeingStill)
{
    MakePlayer(h, {0, 0, 2});
    stepBack.movementSpeed = 0.0f; // without a navigation agent and without speed it cannot move
    StepBackFromFighting();
    h.StepSeconds(1.9);
    EXPECT_EQ(agent.fsm.currentState(), &stepBack) << "the first still sample is forgiven";
    h.StepSeconds(0.3);
    EXPECT_EQ(agent.fsm.currentState(), &fighting);

    // The stuck memory carries over: the next stay gives up at its first check.
    agent.fsm.ChangeActiveState(&stepBack);
    h.StepSeconds(1.2);
    EXPECT_EQ(agent.fsm.currentState(), &fighting);
}

TEST_F(StepBackTest, WithNoPlayerItStandsThenTheStuckTestReturnsItToThePreviousState)
{
    BakeFloor();
    AddNavAgent();
    agent.agentObject.transform().SetPosition({4, 0, 4});
    StepBackFromFighting();
    h.StepSeconds(1.9);
    EXPECT_EQ(agent.fsm.currentState(), &stepBack) << "the first still sample is forgiven";
    EXPECT_LT(math::Distance(AgentPos(), {4, 0, 4}), 0.01f) << "it stands";
    h.StepSeconds(0.3);
    EXPECT_EQ(agent.fsm.currentState(), &fighting) << "nobody to back away from: back to what it was doing";
    EXPECT_LT(math::Distance(AgentPos(), {4, 0, 4}), 0.01f);
}

} // namespace
} // namespace ft::aitest
