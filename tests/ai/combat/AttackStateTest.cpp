// The attack state: interval timing, the attack record, target choice, the reload and its count,
// animation timing by the clip player, and the fallback when there is no animation to time by.
#include "CombatTestKit.h"

#include "ai/behaviours/AttackState.h"
#include "ai/core/AIAnimationState.h"
#include "engine/anim/ClipPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace ft::aitest
{
namespace
{
struct AttackTest : CombatTest
{
    AttackState& attack = agent.State<AttackState>("Attack");
    JournalState& reload = agent.State<JournalState>("Reload");
    JournalState& noTarget = agent.State<JournalState>("NoTarget");

    void SetUp() override
    {
        attack.attackBasedOn = AttackState::AttackMode::Interval;
        attack.methodName = "RangedAttack";
        attack.scriptWithAttackMethod = &recorder;
        attack.noTargetState = &noTarget;
        agent.fsm.initialState = &attack;
    }
    /// Finishes the agent and runs the frame in which it enters its initial state; returns that frame.
    long Start()
    {
        agent.Finish();
        h.StepFrames(1);
        return Frame();
    }
    /// Back into the attack state one frame later (a state left this frame is still cooling down).
    void ReEnter()
    {
        h.StepFrames(1);
        agent.fsm.ChangeActiveState(&attack);
    }
};

TEST_F(AttackTest, IntervalAttacksSendTheRecordOncePerIntervalToTheNamedMethod)
{
    attack.attackDamage = 12.0f;
    attack.plusOrMinusDamage = 3.0f;
    const long entered = Start();
    // 0.5 s is 32 frames of 1/64 s; an attack needs a frame strictly later.
    h.StepFrames(3 * 33);

    ASSERT_EQ(recorder.attacks.size(), 3u);
    EXPECT_EQ(recorder.attackFrames, (std::vector<long>{entered + 33, entered + 66, entered + 99}));
    const AttackData& first = recorder.attacks.front();
    EXPECT_EQ(first.fsm.get(), &agent.fsm);
    EXPECT_EQ(first.attackState.get(), &attack);
    EXPECT_EQ(first.target.get(), &player.transform());
    EXPECT_FLOAT_EQ(first.damage(), 12.0f);
    EXPECT_FLOAT_EQ(first.plusOrMinusDamage(), 3.0f);
    EXPECT_EQ(attack.GetLastKnownTarget(), &player.transform());

    // The figures come from the state when read, not when the record was made.
    attack.attackDamage = 30.0f;
    EXPECT_FLOAT_EQ(first.damage(), 30.0f);
    EXPECT_EQ(agent.fsm.currentState(), &attack);
}

TEST_F(AttackTest, WithoutAReceiverOrMethodItChasesButNeverAttacks)
{
    attack.methodName.clear();
    Start();
    h.StepSeconds(3.0);
    EXPECT_TRUE(recorder.attacks.empty());
    EXPECT_EQ(agent.fsm.currentState(), &attack);
    EXPECT_EQ(agent.fsm.currentDestination(), player.transform().position());
    EXPECT_EQ(attack.attackCount, 0) << "no attack, no count towards the reload";
}

TEST_F(AttackTest, VisibleTargetsOnlyIgnoresAPlayerBehindTheAgent)
{
    player.transform().SetPosition({0, 0, -5}); // outside half of the 180 degree field of view
    Start();
    EXPECT_EQ(agent.fsm.currentState(), &noTarget);
    EXPECT_EQ(attack.GetLastKnownTarget(), nullptr);
}

TEST_F(AttackTest, TheClosestPlayerIsAttackedWhenVisibilityDoesNotMatter)
{
    player.transform().SetPosition({0, 0, -5});
    GameObject& nearer = MakePlayer(h, {2, 0, -1}, "Nearer");
    attack.findVisibleTargetsOnly = false;
    Start();
    h.StepFrames(33);
    ASSERT_EQ(recorder.attacks.size(), 1u);
    EXPECT_EQ(recorder.attacks[0].target.get(), &nearer.transform());
}

TEST_F(AttackTest, TheAttackThatPassesTheLimitStillLandsAndThenAttacksStop)
{
    attack.attacksBeforeReload = 2;
    Start();
    h.StepSeconds(10.0);
    EXPECT_EQ(recorder.attacks.size(), 3u) << "the reload starts after attack number attacksBeforeReload + 1";
    EXPECT_EQ(agent.fsm.currentState(), &attack) << "without a reload state the agent stays, attacks stopped";
    EXPECT_EQ(attack.attackCount, 0);
}

TEST_F(AttackTest, TheReloadSwitchesAndTheCountSurvivesLeavingButNotAReload)
{
    attack.attacksBeforeReload = 2;
    attack.reloadState = &reload;
    Start();
    h.StepFrames(33);
    ASSERT_EQ(recorder.attacks.size(), 1u);

    // Leaving and coming back keeps the one attack made.
    agent.fsm.ChangeActiveState(&noTarget);
    ReEnter();
    h.StepFrames(2 * 33);
    ASSERT_EQ(recorder.attacks.size(), 3u);
    EXPECT_EQ(agent.fsm.currentState(), &reload) << "in the frame of the third attack";
    EXPECT_EQ(recorder.attackFrames.back(), Frame());

    // After the reload the count starts from 0: three more attacks before the next one.
    ReEnter();
    h.StepFrames(2 * 33);
    EXPECT_EQ(recorder.attacks.size(), 5u);
    EXPECT_EQ(agent.fsm.currentState(), &attack);
    h.StepFrames(33);
    EXPECT_EQ(recorder.attacks.size(), 6u);
    EXPECT_EQ(agent.fsm.currentState(), &reload);
}

TEST_F(AttackTest, WithoutAFirstAnimationEntryAnAnimationTimedStateWarnsOnceAndUsesIntervals)
{
    attack.attackBasedOn = AttackState::AttackMode::Animation;
    attack.animationStates.clear();
    Start();
    h.StepFrames(33);
    EXPECT_EQ(recorder.attacks.size(), 1u);
    agent.fsm.ChangeActiveState(&noTarget);
    ReEnter();
    ASSERT_EQ(agent.fsm.currentState(), &attack);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "no first animation entry"), 1);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "'Agent'"));
}

/// An agent with a clip player playing a 1 s looping "Shoot" clip that its first animation entry names.
struct AnimationAttackTest : AttackTest
{
    ClipPlayer& clips = agent.agentObject.AddComponent<ClipPlayer>();
    AIAnimationState& shoot = agent.statesObject.AddComponent<AIAnimationState>();

    void SetUp() override
    {
        AttackTest::SetUp();
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Shoot";
        clip->length = 1.0f;
        clip->wrapMode = WrapMode::Loop;
        clips.AddClip(clip);
        clips.cullingMode = ClipPlayer::CullingMode::BasedOnRenderers;
        shoot.name = "Shoot";
        attack.animationStates = {ComponentRef<AIAnimationState>(&shoot)};
        attack.attackBasedOn = AttackState::AttackMode::Animation;
        attack.attackAnimName = "Shoot";
        attack.attackPoint = 0.5f;
    }
    float ClipPosition() { return clips.GetState("Shoot")->normalizedTime(); }
};

TEST_F(AnimationAttackTest, OneAttackLandsPerCycleAsTheClipPassesTheAttackPoint)
{
    clips.Play("Shoot");
    Start();
    EXPECT_EQ(clips.cullingMode, ClipPlayer::CullingMode::AlwaysAnimate) << "it must animate while unseen";
    std::vector<float> positionsAtAttack;
    for (int i = 0; i < 64 * 3; ++i)
    {
        const size_t before = recorder.attacks.size();
        const float position = ClipPosition();
        h.StepFrames(1);
        if (recorder.attacks.size() != before)
            positionsAtAttack.push_back(position);
    }
    // Frames of 1/64 s sample the 1 s clip exactly at 0.5: that cycle still attacks once.
    EXPECT_EQ(positionsAtAttack.size(), 3u) << ::testing::PrintToString(positionsAtAttack);
    for (float p : positionsAtAttack)
        EXPECT_NEAR(p - std::floor(p), 0.5f, 1.0f / 64.0f + 1e-4f) << p;
    agent.fsm.ChangeActiveState(&noTarget);
    EXPECT_EQ(clips.cullingMode, ClipPlayer::CullingMode::BasedOnRenderers) << "restored on exit";
}

TEST_F(AnimationAttackTest, TheReloadWaitsForTheEndOfTheClipWithoutAttacking)
{
    attack.attacksBeforeReload = 1;
    attack.reloadState = &reload;
    clips.Play("Shoot");
    Start();
    bool switched = false;
    for (int i = 0; i < 64 * 3 && !switched; ++i)
    {
        h.StepFrames(1);
        switched = agent.fsm.currentState() == &reload;
    }
    ASSERT_TRUE(switched);
    EXPECT_EQ(recorder.attacks.size(), 2u) << "nothing lands while the reload waits";
    const float cycle = ClipPosition() - std::floor(ClipPosition());
    EXPECT_GE(cycle, 0.95f - 1.0f / 64.0f) << "the switch waits for the end of the attack cycle";
}

TEST_F(AnimationAttackTest, TheReloadDoesNotSwitchAnAgentThatHasMovedOn)
{
    attack.attacksBeforeReload = 0;
    attack.reloadState = &reload;
    clips.Play("Shoot");
    Start();
    for (int i = 0; i < 64 && recorder.attacks.empty(); ++i)
        h.StepFrames(1);
    ASSERT_EQ(recorder.attacks.size(), 1u);
    agent.fsm.ChangeActiveState(&noTarget);
    h.StepSeconds(1.5);
    EXPECT_EQ(agent.fsm.currentState(), &noTarget);
}
} // namespace
} // namespace ft::aitest
