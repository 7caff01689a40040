// The timer: the random spread of its waits, and when each reset mode starts the wait again.
#include "TriggerTestKit.h"

#include "ai/behaviours/TimerTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ft::aitest
{
namespace
{
// Steps the engine clock and checks when the timer expires, by evaluating it directly and by
// letting two states switch back and forth on timers of their own. A timer is armed when it is
// created, and its reset mode decides what starts the wait again. Because evaluations happen once
// a frame, measured waits may run slightly past the set time, and the limits allow for that.
struct TimerTriggerTest : TriggerFixture
{
};

TEST_F(TimerTriggerTest, WaitsSpreadAroundTheDuration)
{
    TimerTrigger& timer = Probe<TimerTrigger>();
    timer.duration = 2.0f;
    timer.plusOrMinusDuration = 0.5f;
    timer.timerResetMode = ResetMode::WhenTriggered;
    Start();
    std::vector<double> waits;
    double lastReset = 0.0; // armed when created, at time 0
    while (waits.size() < 30)
    {
        h.StepFrames(1);
        if (Fires(timer))
        {
            waits.push_back(h.engine.time.time - lastReset);
            // In this mode firing starts the next wait, so the next one is measured from the same
            // moment.
            lastReset = h.engine.time.time;
        }
    }
    for (const double w : waits)
    {
        EXPECT_GT(w, 1.5);
        EXPECT_LE(w, 2.5 + h.frameDt); // it fires at the first evaluation after the wait
    }
    const auto [shortest, longest] = std::minmax_element(waits.begin(), waits.end());
    // Were the waits spread evenly from 1.5 to 2.5, the chance that none of 30 falls below 1.9
    // would be 0.6 to the power 30, about 2 in ten million.
    EXPECT_LT(*shortest, 1.9) << "the waits vary";
    EXPECT_GT(*longest, 2.1);
}

TEST_F(TimerTriggerTest, FalseUntilTheWaitEndsThenTrue)
{
    TimerTrigger& timer = Probe<TimerTrigger>();
    timer.duration = 0.5f;
    timer.timerResetMode = ResetMode::Never;
    Start();
    h.StepSeconds(0.4);
    EXPECT_FALSE(Fires(timer));
    h.StepSeconds(0.2);
    EXPECT_TRUE(Fires(timer));
    EXPECT_TRUE(Fires(timer)) << "Never: it stays expired";
    // An explicit reset starts the wait again even in the mode that never does so by itself.
    timer.ResetTimer();
    EXPECT_FALSE(Fires(timer));
}

// Idle switches to Other on its timer (1 s); Other switches back after 0.5 s. How long the later
// visits of Idle last tells when Idle's timer was started again.
TEST(TimerResetModeTest, EachResetModeRestartsTheWaitAtItsOwnPoint)
{
    struct Case
    {
        const char* name;
        ResetMode mode;
        // Idle is first left at 1 s and entered again at 1.5 s. A wait restarted on firing ends at
        // 2 s, which leaves 0.5 s of the visit; one restarted on entry ends at 2.5 s, a full
        // second.
        double laterIdleVisit;
    } const cases[] = {
        {"OnStateEnter: a full wait at every entry", ResetMode::OnStateEnter, 1.0},
        {"WhenTriggered: the wait started when it last fired", ResetMode::WhenTriggered, 0.5},
        {"Never: expired for good, it fires at once", ResetMode::Never, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scene and agent for each case start the clock and both timers afresh.
        SceneHarness scene;
        AgentBuilder builder(scene);
        JournalState& idleState = builder.State<JournalState>("Idle");
        JournalState& other = builder.State<JournalState>("Other");
        builder.fsm.initialState = &idleState;
        auto& leave = builder.statesObject.AddComponent<TimerTrigger>();
        leave.duration = 1.0f;
        leave.timerResetMode = c.mode;
        leave.transitionState = &other;
        idleState.triggers.emplace_back(&leave);
        auto& back = builder.statesObject.AddComponent<TimerTrigger>();
        back.duration = 0.5f;
        back.transitionState = &idleState;
        other.triggers.emplace_back(&back);
        std::vector<double> idleEntries, idleExits;
        // Added before Finish so that the first entry into Idle is recorded too; otherwise entry i
        // and exit i would belong to different visits.
        builder.fsm.onStateChanged.Add([&](BaseState* now, BaseState* before) {
            if (now == &idleState)
                idleEntries.push_back(scene.engine.time.time);
            if (before == &idleState && now != &idleState)
                idleExits.push_back(scene.engine.time.time);
        });
        builder.Finish();
        // The slowest mode takes 1.5 s a round and leaves Idle at about 1, 2.5 and 4 s, so 5 s
        // holds the three exits needed.
        scene.StepSeconds(5.0);
        ASSERT_GE(idleExits.size(), 3u);
        EXPECT_NEAR(idleExits[0] - idleEntries[0], 1.0, 2 * scene.frameDt) << "the first wait";
        for (size_t i = 1; i < 3; ++i)
            EXPECT_NEAR(idleExits[i] - idleEntries[i], c.laterIdleVisit, 2 * scene.frameDt) << "visit " << i;
    }
}
} // namespace
} // namespace ft::aitest
