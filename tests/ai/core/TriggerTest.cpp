// The trigger base: inversion, the enabled check, sub-triggers, priorities and refusing states.
#include "AiTestKit.h"

#include "ai/core/TriggerSkeleton.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Drives triggers on a two-state agent and checks when they fire, what they evaluate and which
// state the agent ends up in. StateTrigger appends a trigger to a state's list, and the order of
// that list is the order of evaluation. Some tests call HandleEvaluate directly, with a null
// target so that the agent stays put, while others step frames and let the agent run its triggers.
// Evaluation counts are compared as differences, because frames already run may have added to
// them.
struct TriggerTest : TwoStateAgentTest
{
    FlagTrigger& StateTrigger(JournalState& owner, const std::string& label, BaseState* to)
    {
        FlagTrigger& t = agent.Trigger(label, &journal);
        t.transitionState = to;
        owner.triggers.emplace_back(&t);
        return t;
    }
};

TEST_F(TriggerTest, InversionAndTheEnabledSwitch)
{
    FlagTrigger& t = StateTrigger(a, "T", nullptr);
    Start();
    // The condition is flipped when inversion is both requested and permitted, so a false
    // condition with invert set fires if invertible is true and not otherwise. A disabled trigger
    // returns false before any of this: its condition is not evaluated, and inversion cannot turn
    // that false into true.
    struct Case
    {
        const char* name;
        bool condition, invert, invertible, enabled, fires, evaluated;
    } const cases[] = {
        {"true fires", true, false, true, true, true, true},
        {"false does not", false, false, true, true, false, true},
        {"inverted false fires", false, true, true, true, true, true},
        {"inverted true does not", true, true, true, true, false, true},
        {"inversion refused by the trigger", false, true, false, true, false, true},
        {"disabled never fires", true, false, true, false, false, false},
        {"disabled and inverted never fires", false, true, true, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        t.condition = c.condition;
        t.invertResult = c.invert;
        t.invertible = c.invertible;
        t.SetEnabled(c.enabled);
        const int evaluations = t.evaluations;
        EXPECT_EQ(t.HandleEvaluate(agent.fsm), c.fires);
        EXPECT_EQ(t.evaluations - evaluations, c.evaluated ? 1 : 0);
    }
}

TEST_F(TriggerTest, SubTriggersFormAnAnyOfGroup)
{
    FlagTrigger& parent = StateTrigger(a, "P", nullptr);
    FlagTrigger& first = agent.Trigger("S1", &journal);
    FlagTrigger& second = agent.Trigger("S2", &journal);
    // The empty slot sits between the two sub-triggers, so the second can be reached only if the
    // check steps over null.
    parent.subTriggers = {&first, nullptr, &second};
    Start();
    EXPECT_EQ(first.parentTrigger.get(), &parent) << "the parent adopts its sub-triggers on creation";
    EXPECT_EQ(second.parentTrigger.get(), &parent);
    EXPECT_EQ(first.inits, 1) << "the state's entry initialised the group";

    // The parent fires when its own condition holds and at least one sub-trigger fires. With
    // condition true, S1 false and S2 true, S2 is evaluated once and the group fires; with S1
    // true, S2 is not asked at all.
    struct Case
    {
        const char* name;
        bool condition, s1, s2, fires;
        int s2Evaluations;
    } const cases[] = {
        {"condition and first", true, true, false, true, 0},
        {"condition and second", true, false, true, true, 1},
        {"condition and both: the first ends the check", true, true, true, true, 0},
        {"condition alone is not enough", true, false, false, false, 1},
        {"subs without the condition", false, true, true, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        parent.condition = c.condition;
        first.condition = c.s1;
        second.condition = c.s2;
        const int before = second.evaluations;
        EXPECT_EQ(parent.HandleEvaluate(agent.fsm), c.fires);
        EXPECT_EQ(second.evaluations - before, c.s2Evaluations);
    }

    parent.subTriggers.clear();
    parent.condition = true;
    EXPECT_TRUE(parent.HandleEvaluate(agent.fsm)) << "with no sub-triggers the condition alone decides";
}

TEST_F(TriggerTest, AFiringSubTriggerMakesItsOwnTransitionBeforeTheParents)
{
    JournalState& c = agent.State<JournalState>("C", &journal);
    FlagTrigger& parent = StateTrigger(a, "P", &b);
    FlagTrigger& sub = agent.Trigger("S", &journal);
    sub.transitionState = &c;
    parent.subTriggers = {&sub};
    parent.condition = sub.condition = true;
    Start();
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &b);
    // The agent passed through C on its way to B: the sub-trigger switched first and the parent
    // followed. Had the parent alone acted, the previous state would be A.
    EXPECT_EQ(agent.fsm.previousState(), &c);
}

TEST_F(TriggerTest, AddSubTriggerAppendsAndSetsTheParent)
{
    TriggerSkeleton& parent = h.Find("Agent/States").AddComponent<TriggerSkeleton>();
    FlagTrigger& sub = agent.Trigger("S");
    Start();
    ASSERT_TRUE(parent.subTriggers.empty());
    parent.AddSubTrigger(&sub);
    ASSERT_EQ(parent.subTriggers.size(), 1u);
    EXPECT_EQ(parent.subTriggers[0].get(), &sub);
    EXPECT_EQ(sub.parentTrigger.get(), &parent);
    EXPECT_EQ(parent.GetDisplayName(), "Skeleton");
}

TEST_F(TriggerTest, TheFirstFiringStateTriggerWinsAndSuppressesTheAction)
{
    JournalState& c = agent.State<JournalState>("C", &journal);
    FlagTrigger& t1 = StateTrigger(a, "T1", &b);
    FlagTrigger& t2 = StateTrigger(a, "T2", &c);
    Start();
    const int t2Before = t2.evaluations;
    // The conditions are set after the start, so that both triggers are ready to fire in the one
    // frame being measured.
    t1.condition = t2.condition = true;
    h.StepFrames(1);
    EXPECT_EQ(agent.fsm.currentState(), &b);
    EXPECT_EQ(t2.evaluations, t2Before);
    // The journal has no action entry for A and no evaluation of T2, so the first transition ended
    // A's work for that frame.
    EXPECT_EQ(journal, (Journal{"Evaluate:T1", "End:A", "Init:B"}));
}

TEST_F(TriggerTest, ACoolingDownTransitionStateRefusesButStillStopsLaterTriggers)
{
    JournalCooldownState& cooling = agent.State<JournalCooldownState>("Cool", &journal);
    cooling.cooldownTime = 5.0f;
    FlagTrigger& t1 = StateTrigger(a, "T1", &cooling);
    FlagTrigger& t2 = StateTrigger(a, "T2", &b);
    Start();
    agent.fsm.ChangeActiveState(&cooling);
    agent.fsm.ChangeActiveState(&a); // leaving it starts the 5 s cool-down
    journal.clear();

    const int t2Before = t2.evaluations;
    t1.condition = t2.condition = true;
    h.StepFrames(1);
    // The trigger counts as fired even though its target refuses the switch. That is why T2 gets
    // no turn and the agent stays in A instead of going to B.
    EXPECT_EQ(t1.fired, 1);
    EXPECT_EQ(t2.evaluations, t2Before);
    EXPECT_EQ(agent.fsm.currentState(), &a);
    EXPECT_EQ(journal, (Journal{"Evaluate:T1"})) << "no reason, no action in that frame";

    // T1 still holds and keeps trying, so the switch goes through once the 5 seconds are over. T2
    // holds as well, but must not win during the wait, or the agent would be in B.
    h.StepSeconds(5.1);
    EXPECT_EQ(agent.fsm.currentState(), &cooling) << "accepted once cooled down";
}

TEST_F(TriggerTest, AnEmptyTriggerSlotIsReportedWithTheEnteredStatesName)
{
    a.triggers.emplace_back(nullptr);
    a.SetDisplayName("Patrolling");
    // The expectation has to come before the start, because the error is logged while the agent
    // enters its first state.
    h.ExpectError("Null subTrigger in state: ");
    Start();
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Null subTrigger in state: Patrolling"), 1);
    h.StepFrames(3);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Null subTrigger"), 1) << "once per entry";
    // One action from the start and three from the frames stepped above: an empty slot does not
    // hold back the state's action.
    EXPECT_EQ(a.actions, 4);
}
} // namespace
} // namespace ft::aitest
