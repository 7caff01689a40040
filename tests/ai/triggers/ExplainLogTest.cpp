// The explain log: each switch with the trigger that made it and the numbers it tested, taken before
// the trigger's own reaction; switches made inside an entry carry no cause; a full ring drops the
// oldest; and without a log nothing is recorded.
#include "TriggerTestKit.h"

#include "ai/behaviours/LineOfSightTrigger.h"
#include "ai/behaviours/TimerTrigger.h"
#include "ai/behaviours/WithinDistanceTrigger.h"
#include "ai/core/ExplainLog.h"
#include "engine/physics/CapsuleCollider.h"

#include <gtest/gtest.h>

#include <string>

namespace ft::aitest
{
namespace
{
float Value(const SwitchRecord& r, const std::string& key)
{
    // Only the first `count` entries are looked at, since the readout keeps its numbers in an
    // array with a separate count.
    for (int i = 0; i < r.readout.count; ++i)
        if (key == r.readout.values[static_cast<size_t>(i)].key)
            return r.readout.values[static_cast<size_t>(i)].value;
    // Records a failure without ending the test, and prints the whole record so the missing key
    // can be seen beside those present. The -1 returned afterwards only lets the caller carry on.
    ADD_FAILURE() << "no " << key << " in " << ExplainLog::Format(r);
    return -1.0f;
}

struct ExplainLogTest : TriggerFixture
{
    // Asking for the service while the fixture is being built puts a log in place before Start.
    // ExplainLogAbsentTest never asks for one and finds none.
    ExplainLog& log = h.engine.Service<ExplainLog>();
    JournalState& alert = agent.State<JournalState>("Alert");

    // Needs at least one record, because size() - 1 has no meaning for an empty log; the tests
    // call it only after a switch.
    const SwitchRecord& Last() { return log.at(log.size() - 1); }
};

TEST_F(ExplainLogTest, SightSwitchNamesTheTriggerAndItsNumbers)
{
    agent.fsm.sightDistance = 20.0f;
    agent.fsm.sightFOV = 90.0f;
    agent.fsm.useSightFalloff = true;
    AddTrigger<LineOfSightTrigger>(&alert);
    // Straight ahead the fall-off never rejects: the draw only has to reach 0.
    GameObject& player = MakePlayer(h, {0, 0, 8});
    player.AddComponent<CapsuleCollider>();
    Start(); // the initial state's entry, and the first look in the same frame
    // An assertion rather than an expectation, since the lines below read record 1 and must not
    // run without it.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_STREQ(log.at(0).from.data(), "");
    EXPECT_STREQ(log.at(0).to.data(), "Idle");
    EXPECT_STREQ(log.at(0).trigger.data(), "") << "nothing made the first entry";
    const SwitchRecord& r = Last();
    EXPECT_STREQ(r.agentName.data(), "Agent");
    EXPECT_STREQ(r.from.data(), "Idle");
    EXPECT_STREQ(r.to.data(), "Alert");
    EXPECT_STREQ(r.trigger.data(), "Line Of Sight");
    EXPECT_STREQ(r.triggerClass.data(), "LineOfSightTrigger");
    EXPECT_NEAR(Value(r, "distance"), 8.0f, 1e-3f);
    EXPECT_NEAR(Value(r, "angle"), 0.0f, 1e-3f);
    const float roll = Value(r, "roll");
    // The draw is random, so only its range from 0 up to but not including 1 can be tested; the
    // value needed is fixed at 0 by the angle.
    EXPECT_GE(roll, 0.0f);
    EXPECT_LT(roll, 1.0f);
    EXPECT_NEAR(Value(r, "needed"), 0.0f, 1e-3f);
    EXPECT_STREQ(r.readout.text.data(), "Player");
    const std::string line = ExplainLog::Format(r);
    // The text searched for stops right before the roll's value, which is not known in advance;
    // what follows it is looked for separately.
    EXPECT_NE(line.find("agent=Agent from=Idle to=Alert trigger=\"Line Of Sight\" (LineOfSightTrigger) distance=8 "
                        "angle=0 roll="),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(" hit=Player"), std::string::npos) << line;
    // Asking for five returns the two that exist rather than padding the result.
    ASSERT_EQ(log.LastOf(agent.fsm.GetHandle(), 5).size(), 2u);
}

TEST_F(ExplainLogTest, TimerNumbersAreTakenBeforeItStartsAgain)
{
    TimerTrigger& timer = AddTrigger<TimerTrigger>(&alert);
    timer.duration = 0.5f;
    timer.timerResetMode = ResetMode::WhenTriggered;
    WithinDistanceTrigger& near = agent.statesObject.AddComponent<WithinDistanceTrigger>();
    near.transitionState = &idle;
    near.distanceThreshold = 3.0f;
    // Takes the agent back: the player at 2.5 units is already within 3, so `alert` is left again
    // as soon as its triggers are checked.
    alert.triggers.emplace_back(&near);
    MakePlayer(h, {0, 0, 2.5f});
    Start();
    // Longer than one wait of 0.5 s but shorter than two, so the timer runs out once. Record 0 is
    // the first entry, 1 the timer's switch and 2 the return.
    h.StepSeconds(0.6);
    ASSERT_GE(log.size(), 2u);
    const SwitchRecord& fired = log.at(1);
    EXPECT_STREQ(fired.triggerClass.data(), "TimerTrigger");
    // The timer resets when it fires. Numbers read after that reset would show an elapsed time
    // near 0 instead of one above the limit.
    EXPECT_GT(Value(fired, "elapsed"), 0.5f) << "the wait that ran out, not the one it starts";
    EXPECT_NEAR(Value(fired, "limit"), 0.5f, 1e-4f);
    ASSERT_GE(log.size(), 3u);
    const SwitchRecord& back = log.at(2);
    EXPECT_STREQ(back.triggerClass.data(), "WithinDistanceTrigger");
    EXPECT_STREQ(back.to.data(), "Idle");
    EXPECT_NEAR(Value(back, "distance"), 2.5f, 1e-4f);
    EXPECT_NEAR(Value(back, "threshold"), 3.0f, 1e-6f);
}

TEST_F(ExplainLogTest, SwitchInsideAnEntryHasNoCauseAndComesAfterItsParent)
{
    JournalState& onward = agent.State<JournalState>("Onward");
    // Switches again from inside the entry of `alert`, while the flag's own switch is still under
    // way.
    alert.onInit = [&](Novras& fsm) { fsm.ChangeActiveState(&onward); };
    FlagTrigger& flag = agent.Trigger("flag");
    flag.transitionState = &alert;
    idle.triggers.emplace_back(&flag);
    Start();
    flag.condition = true;
    h.StepFrames(1);
    // The first entry, Idle to Alert and Alert to Onward. The outer switch has to be recorded
    // before the entry runs, or the last two would appear in the wrong order.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_STREQ(log.at(1).to.data(), "Alert");
    EXPECT_STRNE(log.at(1).trigger.data(), "");
    EXPECT_STREQ(log.at(2).from.data(), "Alert");
    EXPECT_STREQ(log.at(2).to.data(), "Onward");
    EXPECT_STREQ(log.at(2).trigger.data(), "") << "the entry's own switch is not the trigger's";
    // A trigger that fired without a transition leaves no cause for a later switch.
    flag.transitionState = nullptr;
    onward.triggers.emplace_back(&flag);
    // The flag is still true and fires in this frame, but has nowhere to go. Its name must not
    // linger and be credited with the switch made by hand on the next line.
    h.StepFrames(1);
    agent.fsm.ChangeActiveState(&idle);
    EXPECT_STREQ(Last().to.data(), "Idle");
    EXPECT_STREQ(Last().trigger.data(), "");
}

TEST_F(ExplainLogTest, FullRingDropsTheOldest)
{
    Start();
    // With the first entry this makes capacity + 10 records, so ten are dropped. The oldest one
    // left is the switch made at i = 9, which goes from Alert to Idle, as the check below expects.
    for (size_t i = 0; i < ExplainLog::capacity + 9; ++i)
        agent.fsm.ChangeActiveState(i % 2 ? &idle : &alert);
    EXPECT_EQ(log.size(), ExplainLog::capacity);
    EXPECT_STREQ(log.at(0).from.data(), "Alert") << "the start and the first switches are gone";
    const auto last = log.LastOf(agent.fsm.GetHandle(), 3);
    ASSERT_EQ(last.size(), 3u);
    // The results point into the log itself and run from oldest to newest, so the last one is the
    // newest record.
    EXPECT_EQ(last[2], &log.at(log.size() - 1));
    EXPECT_EQ(last[0], &log.at(log.size() - 3));
}

TEST(ExplainLogAbsentTest, AgentsWithoutALogRecordNothing)
{
    SceneHarness h;
    AgentBuilder agent{h};
    JournalState& a = agent.State<JournalState>("A");
    agent.fsm.initialState = &a;
    agent.Finish();
    h.StepFrames(2);
    EXPECT_EQ(agent.fsm.explainLog(), nullptr);
    EXPECT_EQ(h.engine.FindService<ExplainLog>(), nullptr);
}
} // namespace
} // namespace ft::aitest
