// The defend state's start and end messages, the agent's defending flag and standing still.
#include "CombatTestKit.h"

#include "ai/behaviours/DefendState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// An idle agent with a defend state whose messages go to the recorder on its weapon.
struct DefendTest : CombatTest
{
    JournalState& idle = agent.State<JournalState>("Idle");
    DefendState& defend = agent.State<DefendState>("Defend");

    // Method names are set before this call; it wires up the recorder and runs the frame in which
    // the agent enters idle.
    void Start()
    {
        defend.defensiveCallScript = &recorder;
        // Without this the recorder would note false with every message, and the check on the
        // start message would fail.
        recorder.agent = &agent.fsm;
        agent.fsm.initialState = &idle;
        agent.Finish();
        h.StepFrames(1);
    }
};

TEST_F(DefendTest, StartAndEndMessagesCarryTheStateWhileTheFlagFollows)
{
    defend.startDefendMethodName = "OnStartDefending";
    defend.endDefendMethodName = "OnStopDefending";
    Start();
    agent.fsm.ChangeActiveState(&defend);
    EXPECT_TRUE(agent.fsm.isDefending);
    h.StepFrames(3);
    // Standing still shows as a destination equal to the agent's own position.
    EXPECT_EQ(agent.fsm.currentDestination(), agent.agentObject.transform().position()) << "it stands still";
    agent.fsm.ChangeActiveState(&idle);
    EXPECT_FALSE(agent.fsm.isDefending);

    ASSERT_EQ(recorder.defences.size(), 2u);
    EXPECT_EQ(recorder.defences[0].message, "start");
    EXPECT_EQ(recorder.defences[0].state, &defend);
    EXPECT_TRUE(recorder.defences[0].agentDefending) << "the flag is set before the start message";
    EXPECT_EQ(recorder.defences[1].message, "stop");
    EXPECT_EQ(recorder.defences[1].state, &defend);
    // False here means the flag was already cleared when the end message arrived, the mirror of
    // the order on entry.
    EXPECT_FALSE(recorder.defences[1].agentDefending);
}

TEST_F(DefendTest, EmptyNamesSendNothingAndAMissingMethodIsReported)
{
    defend.startDefendMethodName = "";
    // The recorder has no handler of this name, so leaving the state causes the error, while the
    // empty start name makes entry silent.
    defend.endDefendMethodName = "NobodyHasThis";
    // Announced before the state changes that produce the error.
    h.ExpectError("NobodyHasThis");
    Start();
    agent.fsm.ChangeActiveState(&defend);
    agent.fsm.ChangeActiveState(&idle);
    EXPECT_TRUE(recorder.defences.empty());
    EXPECT_TRUE(h.log.Contains(LogLevel::Error, "NobodyHasThis"));
}
} // namespace
} // namespace ft::aitest
