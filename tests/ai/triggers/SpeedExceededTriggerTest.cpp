// Fast targets near the agent: speed from the displacement since the last check that did not
// fire; range; the first sighting; aiming the seek state; a seek state that is missing.
#include "TriggerTestKit.h"

#include "ai/behaviours/SpeedExceededTrigger.h"
#include "ai/core/SeekState.h"

#include <gtest/gtest.h>

namespace ft::aitest
{
namespace
{
// Moves targets by known steps and evaluates the trigger once a frame, so each speed is a
// displacement over a known time. The trigger remembers a position and time for a target and
// renews them when a check does not fire, which makes the order of the checks part of each
// expected result.
struct SpeedExceededTest : TriggerFixture
{
    SpeedExceededTrigger& speed = Probe<SpeedExceededTrigger>();

    // With frames of 0.05 s, a step of 0.1 units in one frame is 2 units per second.
    SpeedExceededTest() { h.frameDt = 0.05; }
    /// Moves `target` by `step` along x, then one frame passes, then one evaluation.
    bool MoveAndCheck(Transform& target, float step)
    {
        target.SetPosition(target.position() + Vec3(step, 0, 0));
        h.StepFrames(1);
        return Fires(speed);
    }
};

TEST_F(SpeedExceededTest, FiresForATargetFasterThanTheThreshold)
{
    Start();
    Transform& player = AddPlayer({0, 0, 5});
    EXPECT_FALSE(MoveAndCheck(player, 5.0f)) << "first seen now: only recorded";
    EXPECT_FALSE(MoveAndCheck(player, 0.04f)) << "0.8 units per second";
    EXPECT_TRUE(MoveAndCheck(player, 0.1f)) << "2 units per second";
    // 0.1 + 0.02 units over two frames is 1.2 units per second and still fires; a frame later the
    // same 0.12 over 0.15 s is 0.8 and does not. The threshold lies between the two.
    EXPECT_TRUE(MoveAndCheck(player, 0.02f)) << "having fired, it measures from the same check again: 0.12 in 0.1 s";
    EXPECT_FALSE(MoveAndCheck(player, 0.0f)) << "0.12 in 0.15 s";
    EXPECT_FALSE(MoveAndCheck(player, 0.03f)) << "measured from the check that did not fire: 0.6 units per second";
    EXPECT_TRUE(MoveAndCheck(player, 0.08f)) << "1.6 units per second";

    player.SetPosition({20, 0, 0});
    h.StepFrames(1);
    Fires(speed);
    // 1 unit in 0.05 s is 20 units per second, so only the distance can hold the trigger back.
    EXPECT_FALSE(MoveAndCheck(player, 1.0f)) << "beyond maxDistanceFromAI";

    speed.HandleInit(agent.fsm, agent.fsm.objectFinder);
    player.SetPosition({0, 0, 5});
    EXPECT_FALSE(MoveAndCheck(player, 1.0f)) << "the positions are forgotten at initialisation";
    EXPECT_TRUE(MoveAndCheck(player, 1.0f));
}

TEST_F(SpeedExceededTest, TheFirstFastTargetAimsTheSeekState)
{
    SeekState& seek = agent.State<SeekState>("Seek");
    speed.setTransformAsSeekTarget = true;
    speed.seekState = &seek;
    Start();
    Transform& slow = AddPlayer({0, 0, 3}, "Slow");
    Transform& fast = AddPlayer({0, 0, 6}, "Fast");
    h.StepFrames(1);
    EXPECT_FALSE(Fires(speed));
    // Moved before the shared frame passes, so both targets are measured over the same 0.05 s: 0.2
    // units per second here against 10 for the fast one. The slow one is nearer and was added
    // first, so neither decides the choice.
    slow.SetPosition(slow.position() + Vec3(0.01f, 0, 0));
    EXPECT_TRUE(MoveAndCheck(fast, 0.5f));
    EXPECT_TRUE(seek.specifySeekTarget);
    EXPECT_EQ(seek.seekTarget.get(), &fast);
}

TEST_F(SpeedExceededTest, AimingAMissingSeekStateNeverFiresAndIsReportedOnce)
{
    agent.agentObject.name = "Grunt";
    speed.setTransformAsSeekTarget = true;
    Start();
    Transform& player = AddPlayer({0, 0, 5});
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(MoveAndCheck(player, 1.0f));
    speed.invertResult = true;
    // A target at rest would make an inverted trigger fire; the missing state is refused
    // regardless of inversion.
    EXPECT_FALSE(MoveAndCheck(player, 0.0f)) << "not even inverted";
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "on agent 'Grunt': 'seekState' is not set"), 1);
}
} // namespace
} // namespace ft::aitest
