// The game's sight triggers aim the seek state they lead to: at the player actually seen, or at the
// last target of the attack the agent came from.
#include "CombatKit.h"

#include "ai/behaviours/LineOfSightTrigger.h"
#include "ai/core/SeekState.h"
#include "game/combat/CustomNoPlayerInSightTrigger.h"
#include "game/combat/MultiPlayerLineOfSightTrigger.h"

#include <gtest/gtest.h>

#include <string>

namespace ft::combattest
{
namespace
{
/// An agent at the origin looking along +z, in a "Look" state whose one trigger leads to Seek, with
/// two tagged players: "Near" right behind it (out of view) and "Far" straight ahead.
template <typename Trigger> struct SightScene
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& look = agent.State<JournalState>("Look");
    SeekState& seek = agent.State<SeekState>("Seek");
    Trigger& trigger = agent.statesObject.AddComponent<Trigger>();
    GameObject& nearPlayer = aitest::MakePlayer(h, {0, 0, -3}, "Near");
    GameObject& farPlayer = aitest::MakePlayer(h, {0, 0, 8}, "Far");

    SightScene()
    {
        look.triggers.emplace_back(&trigger);
        trigger.transitionState = &seek;
        agent.fsm.initialState = &look;
    }
    void Run()
    {
        agent.Finish();
        h.StepFrames(3);
    }
};

TEST(MultiPlayerLineOfSightTrigger, TheSeekStateChasesThePlayerActuallySeen)
{
    SightScene<MultiPlayerLineOfSightTrigger> s;
    s.Run();
    EXPECT_EQ(s.agent.fsm.currentState(), &s.seek);
    EXPECT_TRUE(s.seek.specifySeekTarget);
    EXPECT_EQ(s.seek.seekTarget.get(), &s.farPlayer.transform());
    EXPECT_EQ(s.agent.fsm.currentDestination(), s.farPlayer.transform().position());
    EXPECT_EQ(s.trigger.GetDisplayName(), "Line Of Sight");
}

TEST(MultiPlayerLineOfSightTrigger, TheStockTriggerLeavesTheSeekStateToTheNearestPlayer)
{
    // What the game's trigger is for: the stock one sees Far, but the seek state picks Near.
    SightScene<LineOfSightTrigger> s;
    s.Run();
    EXPECT_EQ(s.agent.fsm.currentState(), &s.seek);
    EXPECT_EQ(s.seek.seekTarget.get(), &s.nearPlayer.transform());
}

TEST(MultiPlayerLineOfSightTrigger, NobodyInSightDoesNotFire)
{
    SightScene<MultiPlayerLineOfSightTrigger> s;
    s.farPlayer.transform().SetPosition({0, 0, -60});
    s.Run();
    EXPECT_EQ(s.agent.fsm.currentState(), &s.look);
    EXPECT_FALSE(s.seek.specifySeekTarget);
}

TEST(MultiPlayerLineOfSightTrigger, ATransitionToAnotherKindOfStateIsReportedAndNotTaken)
{
    SightScene<MultiPlayerLineOfSightTrigger> s;
    JournalState& other = s.agent.State<JournalState>("Other");
    s.trigger.transitionState = &other;
    s.h.ExpectError("is not a SeekState");
    s.Run();
    EXPECT_EQ(s.agent.fsm.currentState(), &s.look);
    EXPECT_GE(s.h.log.Count(LogLevel::Error, "Line Of Sight on agent 'Agent': the transition state 'Other'"), 1);
}

/// Attack, then a "Search" state with the custom no-player-in-sight trigger leading to Seek. The
/// attack's target "Player" stands ahead; "Decoy", nearer but behind the agent, is never seen.
struct NoSightTest : ::testing::Test
{
    SceneHarness h;
    AgentBuilder agent{h};
    AttackState& attack = agent.State<AttackState>("Attack");
    JournalState& idle = agent.State<JournalState>("Idle");
    JournalState& search = agent.State<JournalState>("Search");
    SeekState& seek = agent.State<SeekState>("Seek");
    CustomNoPlayerInSightTrigger& trigger = agent.statesObject.AddComponent<CustomNoPlayerInSightTrigger>();
    GameObject& player = aitest::MakePlayer(h, {0, 0, 5}, "Player");
    GameObject& decoy = aitest::MakePlayer(h, {1, 0, -2}, "Decoy");

    NoSightTest()
    {
        attack.attackBasedOn = AttackState::AttackMode::Interval;
        search.triggers.emplace_back(&trigger);
        trigger.transitionState = &seek;
        trigger.triggerAfterTime = 0.5f;
    }
    /// Starts in `first`, then hides the player behind the agent and switches to Search.
    void StartIn(BaseState& first)
    {
        agent.fsm.initialState = &first;
        agent.Finish();
        h.StepFrames(3);
        player.transform().SetPosition({0, 0, -6});
        agent.fsm.ChangeActiveState(&search);
    }
};

TEST_F(NoSightTest, AfterAnAttackTheSeekStateChasesTheAttacksLastTarget)
{
    StartIn(attack);
    ASSERT_EQ(attack.GetLastKnownTarget(), &player.transform());
    h.StepSeconds(0.4);
    EXPECT_EQ(agent.fsm.currentState(), &search) << "still waiting";
    h.StepSeconds(0.2);
    ASSERT_EQ(agent.fsm.currentState(), &seek);
    EXPECT_TRUE(seek.specifySeekTarget);
    EXPECT_EQ(seek.seekTarget.get(), &player.transform());
    EXPECT_EQ(trigger.GetDisplayName(), "No Player In Sight");
}

TEST_F(NoSightTest, AfterAnyOtherStateItOnlySwitches)
{
    StartIn(idle);
    h.StepSeconds(0.6);
    ASSERT_EQ(agent.fsm.currentState(), &seek);
    EXPECT_FALSE(seek.specifySeekTarget);
    EXPECT_EQ(seek.seekTarget.get(), &decoy.transform()) << "the seek state picked the nearest itself";
}

TEST_F(NoSightTest, LeadingToAnotherKindOfStateItOnlySwitches)
{
    JournalState& wander = agent.State<JournalState>("Wander");
    trigger.transitionState = &wander;
    StartIn(attack);
    h.StepSeconds(0.6);
    EXPECT_EQ(agent.fsm.currentState(), &wander);
    EXPECT_FALSE(seek.specifySeekTarget);
}
} // namespace
} // namespace ft::combattest
