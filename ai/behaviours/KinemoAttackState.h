#pragma once
// The attack state for agents animated by a state-machine animator: attacks land when the current
// animator state of the first animation entry passes `attackPoint`.
#include "ai/behaviours/AttackState.h"
#include "engine/anim/Animator.h"

namespace ft
{
class KinemoAttackState : public AttackState
{
public:
    /// The agent's animator; found under the parent of this object on creation when unset. Level data.
    ComponentRef<Animator> animator;
    /// Animator layer whose current state is sampled. Level data.
    int kinemoLayerIndex = 0;

    std::string DefaultDisplayName() const override { return "Kinemo Attack"; }

    void OnCreate() override;

    static void Describe(TypeBuilder<KinemoAttackState>& type);

protected:
    void Init(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;
    void HandleAnimationAttackMode(Novras& fsm, Transform* attackTarget) override;
    Routine ChangeStateWhenAnimationFinished(ComponentRef<Novras> fsm) override;

private:
    float prevNormalizedTime = 0.0f;
};
} // namespace ft
