// Health thresholds, and damage taken through the got-hit state ending in death by a health trigger.
#include "TriggerTestKit.h"

#include "ai/behaviours/CurrentStateTrigger.h"
#include "ai/behaviours/DeadState.h"
#include "ai/behaviours/HighHealthTrigger.h"
#include "ai/behaviours/IsAliveTrigger.h"
#include "ai/behaviours/LowHealthTrigger.h"
#include "engine/reflect/Messages.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
struct HealthTriggerTest : TriggerFixture
{
};

TEST_F(HealthTriggerTest, ThresholdsCompareTheAbsoluteHealth)
{
    LowHealthTrigger& low = Probe<LowHealthTrigger>();
    HighHealthTrigger& high = Probe<HighHealthTrigger>();
    IsAliveTrigger& alive = Probe<IsAliveTrigger>();
    agent.fsm.maxHealth = 200.0f; // plays no part
    Start();
    struct Case
    {
        float health;
        bool low, high, alive;
    } const cases[] = {
        {100, false, true, true}, {50.01f, false, true, true}, {50, true, false, true},
        {0.01f, true, false, true}, {0, true, false, false},   {-20, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.health);
        agent.fsm.health = c.health;
        EXPECT_EQ(Fires(low), c.low);
        EXPECT_EQ(Fires(high), c.high);
        EXPECT_EQ(Fires(alive), c.alive);
    }
    low.healthThreshold = high.healthThreshold = -30.0f;
    agent.fsm.health = -20.0f;
    EXPECT_FALSE(Fires(low));
    EXPECT_TRUE(Fires(high));
}

// The usual set-up of an enemy: a global low-health trigger at 0 into the dead state, kept from
// firing again once dead by an inverted current-state sub-trigger; the got-hit state goes back to
// idle while the agent lives.
TEST_F(HealthTriggerTest, DamageBelowZeroLeadsToTheDeadStateOnce)
{
    TestGotHitState& gotHit = agent.State<TestGotHitState>("GotHit");
    DeadState& dead = agent.State<DeadState>("Dead");
    dead.changeTag = true;
    dead.deadTag = "Dead";
    agent.agentObject.tag = "Enemy";

    auto& death = agent.statesObject.AddComponent<LowHealthTrigger>();
    death.healthThreshold = 0.0f;
    death.transitionState = &dead;
    auto& notYetDead = agent.statesObject.AddComponent<CurrentStateTrigger>();
    notYetDead.checkState = &dead;
    notYetDead.invertResult = true;
    death.subTriggers = {&notYetDead};
    agent.fsm.triggers = {&death};
    auto& recover = agent.statesObject.AddComponent<IsAliveTrigger>();
    recover.transitionState = &idle;
    gotHit.triggers = {&recover};

    int deaths = 0;
    agent.fsm.onStateChanged.Add([&](BaseState* now, BaseState*) { deaths += now == &dead ? 1 : 0; });
    Start();

    for (int hit = 0; hit < 2; ++hit)
    {
        Messages::Send(agent.agentObject, "Damage", MessageArg(40.0f));
        EXPECT_EQ(agent.fsm.currentState(), &gotHit);
        h.StepFrames(2);
        EXPECT_EQ(agent.fsm.currentState(), &idle) << "alive after hit " << hit + 1;
    }
    EXPECT_FLOAT_EQ(agent.fsm.health, 20.0f);

    Messages::Send(agent.agentObject, "Damage", MessageArg(40.0f));
    h.StepFrames(10);
    EXPECT_EQ(agent.fsm.currentState(), &dead);
    EXPECT_FLOAT_EQ(agent.fsm.health, -20.0f);
    EXPECT_EQ(agent.agentObject.tag, "Dead");
    EXPECT_EQ(deaths, 1) << "the dead state is entered once, not every frame";
}
} // namespace
} // namespace ft::aitest
