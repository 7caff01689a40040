// The got-hit state with the controller's damage: hit time, where it goes afterwards, its cool-down
// and the refusal of hits while the agent is dead.
#include "CombatTestKit.h"

#include "ai/behaviours/DeadState.h"
#include "ai/behaviours/GotHitState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Every test goes through the same path: it sets the fields of `gotHit`, calls Start, then hits
// the agent with Damage and reads the current state and the health. Start must come after the
// fields, because it ends the creation batch and runs the frame in which the agent enters `idle`.
// Scene time moves in frames of 1/64 s, so measured durations are compared with a tolerance of two
// frames. Health begins at 100, and each hit that is accepted takes 10 off it.
struct GotHitTest : CombatTest
{
    JournalState& idle = agent.State<JournalState>("Idle");
    GotHitState& gotHit = agent.State<GotHitState>("Got Hit");
    DeadState& dead = agent.State<DeadState>("Dead");
    JournalState& after = agent.State<JournalState>("After");

    void Start()
    {
        agent.fsm.initialState = &idle;
        agent.Finish();
        h.StepFrames(1);
    }
    /// Steps until the agent leaves the got-hit state; the seconds that took.
    double SecondsUntilItLeaves(double limit = 5.0)
    {
        // The limit is in scene seconds, so a state that is never left ends the loop instead of
        // hanging the test. The result is 0 if the agent has already left.
        const double start = h.engine.time.time;
        while (agent.fsm.currentState() == &gotHit && h.engine.time.time - start < limit)
            h.StepFrames(1);
        return h.engine.time.time - start;
    }
};

TEST_F(GotHitTest, WhileCoolingDownFromEntryHitsOnlyLowerHealth)
{
    gotHit.returnToPreviousState = true;
    // The cool-down now runs from entry: a hit at 0 s blocks re-entry until 2 s. The hits at 0.5 s
    // and about 1 s fall inside that span, the one at about 2.1 s after it.
    gotHit.startCooldownOnStateEnd = false;
    gotHit.cooldownTime = 2.0f;
    Start();

    agent.fsm.Damage(10.0f);
    EXPECT_EQ(agent.fsm.currentState(), &gotHit);
    h.StepSeconds(0.5);
    agent.fsm.Damage(10.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 80.0f);
    EXPECT_NEAR(SecondsUntilItLeaves(), 0.5, 2.0 / 64.0) << "the second hit did not restart the hit time";
    EXPECT_EQ(agent.fsm.currentState(), &idle);

    agent.fsm.Damage(10.0f); // about 1 s after the first hit: still cooling down
    EXPECT_FLOAT_EQ(agent.fsm.health, 70.0f);
    EXPECT_EQ(agent.fsm.currentState(), &idle);

    h.StepSeconds(1.1);
    agent.fsm.Damage(10.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 60.0f);
    EXPECT_EQ(agent.fsm.currentState(), &gotHit) << "cooled down: the hit is taken in again";
}

TEST_F(GotHitTest, WithTheDefaultCooldownEveryHitReentersAndRestartsTheHitTime)
{
    gotHit.changeToState = &after;
    gotHit.cooldownTime = 5.0f; // would block re-entry if leaving started it
    Start();
    agent.fsm.Damage(10.0f);
    h.StepSeconds(0.75);
    agent.fsm.Damage(10.0f);
    // The full second counts from the hit at 0.75 s. Had that hit not restarted the time, only
    // about 0.25 s would be left.
    EXPECT_NEAR(SecondsUntilItLeaves(), 1.0, 2.0 / 64.0);
    EXPECT_EQ(agent.fsm.currentState(), &after);
    agent.fsm.Damage(10.0f);
    EXPECT_EQ(agent.fsm.currentState(), &gotHit) << "leaving the state starts no cool-down";
    EXPECT_FLOAT_EQ(agent.fsm.health, 70.0f);
}

TEST_F(GotHitTest, QuickHitsInARowReturnToTheStateBeforeTheFirstHit)
{
    // The guard templates' settings: 0.4 s of hit time, back to where it was, the default cool-down.
    struct Case
    {
        int hits;
        double apart;
    };
    // The gaps are all shorter than the 0.4 s hit time, so each later hit lands while the agent is
    // still in the state. The tightest case, 0.35 s, leaves 0.05 s.
    for (const Case c : {Case{2, 0.15}, Case{3, 0.1}, Case{2, 0.35}})
    {
        SCOPED_TRACE(std::to_string(c.hits) + " hits " + std::to_string(c.apart) + " s apart");
        SceneHarness h2;
        AgentBuilder agent2{h2};
        JournalState& patrol = agent2.State<JournalState>("Patrol");
        GotHitState& hit = agent2.State<GotHitState>("Got Hit");
        hit.hitStateDuration = 0.4f;
        hit.returnToPreviousState = true;
        agent2.fsm.initialState = &patrol;
        agent2.Finish();
        h2.StepFrames(1);

        for (int i = 0; i < c.hits; ++i)
        {
            if (i > 0)
                h2.StepSeconds(c.apart);
            agent2.fsm.Damage(10.0f);
            ASSERT_EQ(agent2.fsm.currentState(), &hit);
        }
        EXPECT_EQ(agent2.fsm.previousState(), &patrol) << "re-entering keeps the state it first interrupted";
        // Longer than the 0.4 s that the last hit started. If re-entry had stored the got-hit
        // state as the previous one, the agent would return into it here instead of to `patrol`.
        h2.StepSeconds(0.5);
        EXPECT_EQ(agent2.fsm.currentState(), &patrol);
        h2.StepSeconds(1.0);
        EXPECT_EQ(agent2.fsm.currentState(), &patrol) << "and it stays there";
    }
}

TEST_F(GotHitTest, ADeadAgentTakesNoDamage)
{
    Start();
    EXPECT_TRUE(gotHit.CanGetHit(agent.fsm));
    agent.fsm.ChangeActiveState(&dead);
    EXPECT_FALSE(gotHit.CanGetHit(agent.fsm));
    agent.fsm.Damage(50.0f);
    EXPECT_FLOAT_EQ(agent.fsm.health, 100.0f);
    EXPECT_EQ(agent.fsm.currentState(), &dead);
    EXPECT_FALSE(h.log.Contains(LogLevel::Info, "damage"));
}

TEST_F(GotHitTest, WithNowhereToGoItWarnsEveryFrameAndStays)
{
    Start();
    agent.fsm.Damage(10.0f);
    h.StepSeconds(1.0);
    // The hit time is over by now and warnings may already be logged. Clearing them makes the
    // count cover exactly the five frames that follow.
    h.log.Clear();
    h.StepFrames(5);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "No state set to change into"), 5);
    EXPECT_EQ(agent.fsm.currentState(), &gotHit);
}
} // namespace
} // namespace ft::aitest
