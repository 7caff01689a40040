// Damage through the got-hit state, the damage multiplier and the "Damage" message.
#include "AiTestKit.h"

#include "engine/reflect/Messages.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Hits an agent directly and through a sent message, then compares its health, its log lines and
// the entries into its hit state. Tests add or configure states first and then call Start, which
// leaves the agent idle with an empty log, so later log checks see just the hits. Health starts at
// 100, and the expected values are running totals from there.
struct DamageTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& idle = agent.State<JournalState>("Idle");

    void Start()
    {
        agent.fsm.initialState = &idle;
        agent.Finish();
        // The first frame enters Idle. Clearing the log after it matters because the tests compare
        // the whole list of Info lines.
        h.StepFrames(1);
        h.log.Clear();
    }
};

TEST_F(DamageTest, TheMultiplierScalesTheHitAndTheAgentEntersItsGotHitState)
{
    TestGotHitState& gotHit = agent.State<TestGotHitState>("Got Hit");
    Start();
    agent.fsm.SetDamageMultiplier(0.5f);

    // The multiplier applies before both the subtraction and the log line: 10 x 0.5 = 5, so health
    // goes from 100 to 95.
    agent.fsm.Damage(10.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 95.0f);
    EXPECT_EQ(h.log.Texts(LogLevel::Info), (std::vector<std::string>{"Got 5 damage"}));
    EXPECT_EQ(agent.fsm.currentState(), &gotHit);
    EXPECT_EQ(gotHit.entries, 1);

    agent.fsm.SetDamageMultiplier(1.0f);
    agent.fsm.GotHit(2.5f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 92.5f);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Got 2.5 damage"));
    EXPECT_EQ(gotHit.entries, 2) << "every hit re-enters the got-hit state";
}

TEST_F(DamageTest, TheDamageLineWritesEveryAmountAsAPlainDecimal)
{
    agent.State<TestGotHitState>("Got Hit");
    Start();
    // The amounts are picked to expose exponent notation: a six-digit %g format would print
    // 2500000 as 2.5e+06.
    struct Case
    {
        float damage;
        const char* line;
    } const cases[] = {
        {100000.0f, "Got 100000 damage"},
        {2500000.0f, "Got 2500000 damage"},
        {0.0001f, "Got 0.0001 damage"},
        {-0.25f, "Got -0.25 damage"},
    };
    for (const Case& c : cases)
    {
        h.log.Clear();
        agent.fsm.Damage(c.damage);
        EXPECT_EQ(h.log.Texts(LogLevel::Info), (std::vector<std::string>{c.line}));
    }
}

TEST_F(DamageTest, WithoutAGotHitStateOrWhenItRefusesNothingChanges)
{
    Start();
    agent.fsm.Damage(10.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 100.0f);
    EXPECT_EQ(agent.fsm.currentState(), &idle);
    EXPECT_TRUE(h.log.Texts(LogLevel::Info).empty());

    TestGotHitState& gotHit = h.Find("Agent/States").AddComponent<TestGotHitState>();
    agent.fsm.states.emplace_back(&gotHit);
    // A refusing state cancels the hit entirely, whereas a cooling state, tested below, still lets
    // health drop.
    gotHit.canGetHit = false;
    agent.fsm.Damage(10.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 100.0f);
    EXPECT_EQ(agent.fsm.currentState(), &idle);
}

TEST_F(DamageTest, WhileTheGotHitStateCoolsDownHitsOnlyLowerHealth)
{
    TestGotHitState& gotHit = agent.State<TestGotHitState>("Got Hit");
    gotHit.cooldownTime = 1.0f;
    gotHit.startCooldownOnStateEnd = false; // the cool-down runs from each entry
    Start();

    agent.fsm.Damage(10.0f);
    ASSERT_EQ(gotHit.entries, 1);
    // Two frames fall well inside the one-second cool-down, so the second hit costs 10 health
    // without a new entry.
    h.StepFrames(2);
    agent.fsm.Damage(10.0f);
    EXPECT_EQ(gotHit.entries, 1);
    EXPECT_FLOAT_EQ(agent.fsm.health, 80.0f);
    h.StepSeconds(1.1);
    agent.fsm.Damage(10.0f);
    EXPECT_EQ(gotHit.entries, 2);
    EXPECT_FLOAT_EQ(agent.fsm.health, 70.0f) << "health is never clamped, and nothing happens at zero";
    agent.fsm.Damage(100.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, -30.0f);
}

TEST_F(DamageTest, TheDamageMessageReachesTheController)
{
    agent.State<TestGotHitState>("Got Hit");
    Start();
    EXPECT_TRUE(Messages::Send(agent.agentObject, "Damage", MessageArg(20.0f)));
    EXPECT_FLOAT_EQ(agent.fsm.health, 80.0f);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Got 20 damage"));
}
} // namespace
} // namespace ft::aitest
