#include "engine/time/Routine.h"
#include "engine/reflect/TypeRegistry.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ft;

namespace
{
struct Waiter : Component
{
    std::vector<std::string> events;
    int fired = 0;
    void Fire() { ++fired; }
    static void Describe(TypeBuilder<Waiter>& type) { type.Handler("Fire", &Waiter::Fire); }

    Routine Scaled(double seconds)
    {
        co_await WaitSeconds{seconds};
        events.push_back("scaled");
    }
    Routine Unscaled(double seconds)
    {
        co_await WaitSecondsUnscaled{seconds};
        events.push_back("unscaled");
    }
    Routine Frames()
    {
        events.push_back("first");
        co_await NextFrame{};
        events.push_back("second");
        co_await NextFixedStep{};
        events.push_back("fixed");
    }
    Routine Child()
    {
        co_await NextFrame{};
        events.push_back("child");
    }
    Routine Parent()
    {
        co_await Child();
        events.push_back("parent");
    }
};

struct TimeFixture : testing::Test
{
    TimeFixture()
    {
        if (!TypeRegistry::Global().Find("Waiter"))
            TypeRegistry::Global().Add<Waiter>("Waiter");
        h.frameDt = 0.02;
        w = &h.Create("W").AddComponent<Waiter>();
    }
    SceneHarness h;
    Waiter* w;
};
} // namespace

TEST_F(TimeFixture, GameTimeWaitsStandStillAtTimeScaleZero)
{
    w->StartRoutine(w->Scaled(0.5));
    w->StartRoutine(w->Unscaled(0.5));
    h.engine.time.timeScale = 0.0f;
    long fixedBefore = h.engine.time.fixedStepCount;
    h.StepSeconds(1.0);
    EXPECT_EQ(w->events, (std::vector<std::string>{"unscaled"}));
    EXPECT_EQ(h.engine.time.fixedStepCount, fixedBefore); // no physics steps while paused
    EXPECT_DOUBLE_EQ(h.engine.time.time, 0.0);
    h.engine.time.timeScale = 1.0f;
    h.StepSeconds(0.4);
    EXPECT_EQ(w->events.size(), 1u);
    h.StepSeconds(0.2);
    EXPECT_EQ(w->events, (std::vector<std::string>{"unscaled", "scaled"}));
}

TEST_F(TimeFixture, FrameAndFixedStepWaitsAndChildRoutines)
{
    w->StartRoutine(w->Frames());
    EXPECT_EQ(w->events, (std::vector<std::string>{"first"})); // the first step runs at once
    h.StepFrames(1);
    EXPECT_EQ(w->events, (std::vector<std::string>{"first", "second"}));
    h.StepFrames(1);
    EXPECT_EQ(w->events.back(), "fixed");

    w->events.clear();
    w->StartRoutine(w->Parent());
    EXPECT_TRUE(w->events.empty());
    h.StepFrames(1);
    EXPECT_EQ(w->events, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(TimeFixture, RoutinesEndWithTheirComponentAndInvokeCanBeCancelled)
{
    w->StartRoutine(w->Scaled(0.1));
    EXPECT_EQ(h.scene().scheduler().RunningCount(w), 1);
    GameObject& other = h.Create("Other");
    auto& w2 = other.AddComponent<Waiter>();
    w2.StartRoutine(w2.Scaled(0.1));
    h.scene().Destroy(&other);
    h.StepSeconds(0.5); // must not touch the destroyed component
    EXPECT_EQ(w->events, (std::vector<std::string>{"scaled"}));
    EXPECT_EQ(h.scene().scheduler().RunningCount(), 0);

    w->Invoke("Fire", 0.2f);
    w->Invoke("Fire", 0.3f);
    h.StepSeconds(0.25);
    EXPECT_EQ(w->fired, 1);
    w->CancelInvoke("Fire");
    h.StepSeconds(0.5);
    EXPECT_EQ(w->fired, 1);
    w->InvokeRepeating("Fire", 0.1f, 0.1f);
    h.StepSeconds(0.35);
    EXPECT_EQ(w->fired, 4);
}

TEST_F(TimeFixture, FixedStepsFollowTheAccumulatorWithAStepLimit)
{
    // Steps of 0.02 s: every count below is exact, so a loop that runs too few steps (or none) fails.
    h.engine.Frame(0.05); // 2 steps, 0.01 left over
    EXPECT_EQ(h.engine.time.fixedStepCount, 2);
    h.engine.Frame(0.01);
    EXPECT_EQ(h.engine.time.fixedStepCount, 3);
    EXPECT_NEAR(h.engine.time.fixedTime, 0.06, 1e-6);
    h.engine.Frame(10.0); // clamped to maximumDeltaTime: 1/3 s is 16 whole steps
    EXPECT_EQ(h.engine.time.fixedStepCount, 3 + 16);
    EXPECT_NEAR(h.engine.time.deltaTime, 1.0f / 3.0f, 1e-6f);

    // A whole second of game time in one frame: the step limit (ceil(1/3 / 0.02) = 17) holds, and
    // the time left over is dropped but for one step, so the next frames run no burst.
    h.engine.time.timeScale = 4.0f;
    h.engine.Frame(0.25);
    EXPECT_EQ(h.engine.time.fixedStepCount, 19 + 17);
    h.engine.Frame(0.005); // 0.02 s of game time on top of the one step kept
    EXPECT_EQ(h.engine.time.fixedStepCount, 36 + 2);
    h.engine.Frame(0.005);
    EXPECT_EQ(h.engine.time.fixedStepCount, 38 + 1);

    h.engine.time.timeScale = 0.0f;
    h.engine.Frame(0.25);
    EXPECT_EQ(h.engine.time.fixedStepCount, 39) << "no physics step while paused";
}

TEST_F(TimeFixture, WaitsStartedAfterAPauseCountOnTheirOwnClock)
{
    // A second of pause first: the unscaled clock is then a second ahead of the scaled one, and a
    // wait measured on the wrong clock ends at once (or a second late).
    h.engine.time.timeScale = 0.0f;
    h.StepSeconds(1.0);
    h.engine.time.timeScale = 1.0f;
    ASSERT_NEAR(h.engine.time.unscaledTime - h.engine.time.time, 1.0, 1e-9);
    struct Case
    {
        const char* name;
        bool unscaled;
        float timeScale;
        double seconds, endsAfter; // unscaled seconds until it ends
    } const cases[] = {
        {"unscaled", true, 1.0f, 0.5, 0.5},
        {"scaled", false, 1.0f, 0.5, 0.5},
        {"unscaled at half speed", true, 0.5f, 0.5, 0.5},
        {"scaled at half speed", false, 0.5f, 0.5, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        h.engine.time.timeScale = c.timeScale;
        w->events.clear();
        w->StartRoutine(c.unscaled ? w->Unscaled(c.seconds) : w->Scaled(c.seconds));
        h.StepSeconds(c.endsAfter - 0.1);
        EXPECT_TRUE(w->events.empty()) << "not before its time";
        h.StepSeconds(0.12);
        EXPECT_EQ(w->events.size(), 1u) << "on time";
        h.engine.time.timeScale = 0.0f;
        h.StepSeconds(0.3); // the clocks drift further apart between the cases
    }
}

TEST_F(TimeFixture, AParentWaitingOnAChildThatEndsAtOnceGoesStraightOn)
{
    struct Family : Waiter
    {
        Routine Now()
        {
            events.push_back("child");
            co_return;
        }
        Routine NowThroughGrandchild()
        {
            co_await Now();
            events.push_back("middle");
        }
        Routine After(Routine child)
        {
            co_await std::move(child);
            events.push_back("parent");
        }
    };
    if (!TypeRegistry::Global().Find("TimeTestFamily"))
        TypeRegistry::Global().Add<Family>("TimeTestFamily");
    Family& f = h.Create("F").AddComponent<Family>();
    struct Case
    {
        const char* name;
        std::function<Routine()> child;
        std::vector<std::string> atOnce, afterAFrame;
    } const cases[] = {
        {"a child that ends at once", [&] { return f.Now(); }, {"child", "parent"}, {"child", "parent"}},
        {"a child whose own child ends at once", [&] { return f.NowThroughGrandchild(); },
         {"child", "middle", "parent"}, {"child", "middle", "parent"}},
        {"a child that waits a frame", [&] { return f.Child(); }, {}, {"child", "parent"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.events.clear();
        f.StartRoutine(f.After(c.child()));
        EXPECT_EQ(f.events, c.atOnce);
        h.StepFrames(1);
        EXPECT_EQ(f.events, c.afterAFrame);
        h.StepFrames(3);
        EXPECT_EQ(f.events, c.afterAFrame) << "nothing runs twice";
        EXPECT_EQ(h.scene().scheduler().RunningCount(&f), 0) << "nobody is left waiting";
    }
}
