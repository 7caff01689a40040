// The animator-timed attack state: attacks as the first animation entry's animator state passes
// the attack point, nothing while another animator state plays, and the creation warning.
#include "CombatTestKit.h"

#include "ai/behaviours/KinemoAttackState.h"
#include "ai/core/AIAnimationState.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <memory>

namespace ft::aitest
{
namespace
{
struct KinemoAttackTest : CombatTest
{
    KinemoAttackState* attack = nullptr;

    /// The attack state, with or without a 1 s looping "Shoot" animator state playing on the agent.
    void Build(bool withAnimator)
    {
        if (withAnimator)
        {
            Animator& animator = agent.agentObject.AddComponent<Animator>();
            animator.controller.asset = LoopingController({"Shoot", "Other"});
        }
        AIAnimationState& shoot = agent.statesObject.AddComponent<AIAnimationState>();
        shoot.name = "Shoot";
        attack = &agent.State<KinemoAttackState>("Attack");
        attack->animationStates = {ComponentRef<AIAnimationState>(&shoot)};
        attack->methodName = "RangedAttack";
        attack->scriptWithAttackMethod = &recorder;
        agent.fsm.initialState = attack;
        agent.Finish();
        h.StepFrames(1);
    }
};

TEST_F(KinemoAttackTest, OneAttackPerCycleOfTheAttackAnimationAndNoneInAnother)
{
    Build(true);
    Animator& animator = *agent.agentObject.GetComponent<Animator>();
    ASSERT_EQ(attack->animator.get(), &animator) << "found under the parent of the state's object";
    h.StepSeconds(3.0);
    EXPECT_EQ(recorder.attacks.size(), 3u) << "1/64 s frames land exactly on 0.5 once per cycle";

    animator.Play("Other");
    h.StepSeconds(2.0);
    EXPECT_EQ(recorder.attacks.size(), 3u);
}

TEST_F(KinemoAttackTest, WithoutAnAnimatorItWarnsOnCreationAndNeverAttacks)
{
    Build(false);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning,
                               "An Animator component must be attached when using the AI.KinemoAttackState"));
    h.StepSeconds(3.0);
    EXPECT_TRUE(recorder.attacks.empty());
}
} // namespace
} // namespace ft::aitest
