// Waits and delayed invocations end on the frame whose clock reaches their deadline, even where
// the frame length (1/60 s) has no exact binary form and the clock reads a hair short of it.
#include "engine/reflect/TypeRegistry.h"
#include "engine/time/Routine.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ft;

namespace
{
// Records the frame on which each kind of wait ended. The fields start at -1, so a wait that does
// not finish gives a negative difference and fails the comparison.
struct DeadlineWatcher : Component
{
    long scaledEnd = -1;
    long unscaledEnd = -1;
    long invokedAt = -1;
    void Fire() { invokedAt = engine().time.frameCount; }
    static void Describe(TypeBuilder<DeadlineWatcher>& type) { type.Handler("Fire", &DeadlineWatcher::Fire); }

    Routine Scaled(double seconds)
    {
        co_await WaitSeconds{seconds};
        scaledEnd = engine().time.frameCount;
    }
    Routine Unscaled(double seconds)
    {
        co_await WaitSecondsUnscaled{seconds};
        unscaledEnd = engine().time.frameCount;
    }
};
} // namespace

TEST(ClockDeadlines, EndOnTheFrameThatReachesThem)
{
    // The registry is global and outlives a single test, so the type is added only once. Invoke
    // finds Fire by the name given in Describe.
    if (!TypeRegistry::Global().Find("DeadlineWatcher"))
        TypeRegistry::Global().Add<DeadlineWatcher>("DeadlineWatcher");
    for (int fps : {60, 30, 50})
        for (double seconds : {0.5, 1.0, 3.0, 5.0})
            for (int startFrame : {1, 7, 100})
            {
                SCOPED_TRACE(std::to_string(fps) + " fps, " + std::to_string(seconds) + " s from frame " +
                             std::to_string(startFrame));
                SceneHarness h;
                h.frameDt = 1.0 / fps;
                DeadlineWatcher& w = h.Create("W").AddComponent<DeadlineWatcher>();
                // Different starting frames put different accumulated rounding into the clock
                // before the waits begin.
                h.StepFrames(startFrame);
                const long from = h.engine.time.frameCount;
                w.StartRoutine(w.Scaled(seconds));
                w.StartRoutine(w.Unscaled(seconds));
                w.Invoke("Fire", static_cast<float>(seconds));
                // The product is a whole number in all the cases, for example 0.5 s at 50 fps is
                // 25 frames.
                const long frames = std::lround(seconds * fps);
                // Two spare frames let a late wait still finish and report how late it was.
                h.StepFrames(static_cast<int>(frames) + 2);
                EXPECT_EQ(w.scaledEnd - from, frames);
                EXPECT_EQ(w.unscaledEnd - from, frames);
                EXPECT_EQ(w.invokedAt - from, frames);
            }
}
