#include "engine/time/Routine.h"
#include "engine/reflect/TypeRegistry.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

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
    h.engine.Frame(0.05); // 2 steps, 0.01 left over
    EXPECT_EQ(h.engine.time.fixedStepCount, 2);
    h.engine.Frame(0.01);
    EXPECT_EQ(h.engine.time.fixedStepCount, 3);
    h.engine.Frame(10.0); // clamped to maximumDeltaTime: at most ceil(0.333 / 0.02) = 17 steps
    EXPECT_LE(h.engine.time.fixedStepCount, 3 + 17);
    EXPECT_NEAR(h.engine.time.deltaTime, 1.0f / 3.0f, 1e-6f);
}
