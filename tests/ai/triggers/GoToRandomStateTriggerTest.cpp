// The weighted random switch: the slices of [0, 1] each weight takes, the share of many seeded
// draws, the remainder going to the transition state, and unusable level data.
#include "TriggerTestKit.h"

#include "ai/behaviours/GoToRandomStateTrigger.h"

#include <gtest/gtest.h>

#include <map>

namespace ft::aitest
{
namespace
{
// Drives the weighted switch in two ways: Pick hands GetRandomResult a chosen r, so the borders
// between slices can be checked exactly, and Shares evaluates the trigger many times and counts
// where the state machine lands. The tests fill the parallel lists of states and weights after
// Start. The transition state is a state of its own, so a draw that no candidate takes can be told
// from one that a candidate wins.
struct RandomStateTest : TriggerFixture
{
    GoToRandomStateTrigger& random = Probe<GoToRandomStateTrigger>();
    JournalState& first = agent.State<JournalState>("First");
    JournalState& second = agent.State<JournalState>("Second");
    JournalState& third = agent.State<JournalState>("Third");
    JournalState& fallback = agent.State<JournalState>("Fallback");

    // Set in the body because fallback is declared after random and is not yet bound while random
    // is initialised.
    RandomStateTest() { random.transitionState = &fallback; }

    BaseState* Pick(float r)
    {
        BaseState* chosen = nullptr;
        // Success is expected even when r falls to the transition state; false is kept for
        // unusable level data.
        EXPECT_TRUE(random.GetRandomResult(agent.fsm, chosen, r));
        return chosen;
    }
    /// Share of `draws` evaluations that end in each state.
    std::map<BaseState*, double> Shares(int draws)
    {
        std::map<BaseState*, int> counts;
        for (int i = 0; i < draws; ++i)
        {
            EXPECT_TRUE(Fires(random));
            ++counts[agent.fsm.currentState()];
        }
        std::map<BaseState*, double> shares;
        for (const auto& [state, n] : counts)
            shares[state] = static_cast<double>(n) / draws;
        return shares;
    }
};

TEST_F(RandomStateTest, EachCandidateTakesTheSliceBelowThoseBeforeIt)
{
    Start();
    random.states = {&first, &second};
    random.weights = {0.5f, 0.5f};
    // Slices are cut from the top down: 0.7 is above 1 - 0.5, so the first candidate wins. 0.3
    // fails that test but is above 1 - 0.5 - 0.5 = 0, so it goes to the second.
    EXPECT_EQ(Pick(0.7f), &first);
    EXPECT_EQ(Pick(0.5f), &second) << "0.5 is not above 1 - 0.5";
    EXPECT_EQ(Pick(0.3f), &second);
    EXPECT_EQ(Pick(0.0f), &fallback) << "0 is not above 1 - 0.5 - 0.5";

    random.states = {&first};
    random.weights = {0.2f};
    EXPECT_EQ(Pick(0.9f), &first);
    EXPECT_EQ(Pick(0.8f), &fallback);
    EXPECT_EQ(Pick(0.5f), &fallback);

    random.weights = {0.2f, 0.8f}; // more weights than candidates: the spare ones are unused
    EXPECT_EQ(Pick(0.5f), &fallback);
}

TEST_F(RandomStateTest, ManySeededDrawsFollowTheWeights)
{
    Start();
    random.states = {&first, &second, &third};
    random.weights = {0.2f, 0.3f, 0.5f};
    std::map<BaseState*, double> shares = Shares(20000);
    // With 20000 draws the standard deviation of a share is at most about 0.0035, so 0.015 leaves
    // more than four of them.
    EXPECT_NEAR(shares[&first], 0.2, 0.015);
    EXPECT_NEAR(shares[&second], 0.3, 0.015);
    EXPECT_NEAR(shares[&third], 0.5, 0.015);
    // A state that was never entered has no entry in the map; operator[] adds it with 0.0.
    EXPECT_EQ(shares[&fallback], 0.0);

    random.weights = {0.1f, 0.2f, 0.3f}; // the rest of the probability falls to the transition state
    shares = Shares(20000);
    EXPECT_NEAR(shares[&first], 0.1, 0.015);
    EXPECT_NEAR(shares[&second], 0.2, 0.015);
    EXPECT_NEAR(shares[&third], 0.3, 0.015);
    EXPECT_NEAR(shares[&fallback], 0.4, 0.015);
}

TEST_F(RandomStateTest, ItCannotBeInvertedAndWithoutCandidatesGoesToItsTransitionState)
{
    Start();
    random.invertResult = true;
    random.states = {&second};
    random.weights = {1.0f};
    EXPECT_TRUE(Fires(random)) << "inversion is not allowed for it";
    EXPECT_EQ(agent.fsm.currentState(), &second);

    random.states.clear();
    random.weights.clear();
    EXPECT_TRUE(Fires(random));
    EXPECT_TRUE(Fires(random));
    EXPECT_EQ(agent.fsm.currentState(), &fallback);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "The 'Go To Random State Trigger' requires at least 1 possible state!"), 2)
        << "at every evaluation";
}

TEST_F(RandomStateTest, FewerWeightsThanCandidatesNeverFiresAndIsReportedOnce)
{
    agent.agentObject.name = "Grunt";
    Start();
    random.states = {&first, &second, &third};
    random.weights = {0.5f, 0.5f};
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Fires(random));
    EXPECT_EQ(agent.fsm.currentState(), &idle);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "on agent 'Grunt': 'weights' has 2 entries for 3 states"), 1);
    // Starts non-null to show that a refused call clears the result. An r of 0.9 would lie in the
    // first slice, so the lists are refused as a whole, whatever the draw.
    BaseState* chosen = &idle;
    EXPECT_FALSE(random.GetRandomResult(agent.fsm, chosen, 0.9f));
    EXPECT_EQ(chosen, nullptr);
}
} // namespace
} // namespace ft::aitest
