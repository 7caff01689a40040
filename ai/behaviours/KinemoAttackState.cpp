/*
 * Times attacks and the change to the reload state by the animator's playback position instead of
 * a clock. HandleAnimationAttackMode compares each sample with the one before it to notice the
 * attack point being passed, and ChangeStateWhenAnimationFinished polls the same layer until the
 * cycle is nearly over.
 */
#include "ai/behaviours/KinemoAttackState.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace ft
{
void KinemoAttackState::OnCreate()
{
    AttackState::OnCreate();
    // The search starts at the parent, so an animator on a sibling of this object is found too.
    if (!animator)
        if (Transform* parent = transform().parent())
            animator = parent->gameObject().GetComponentInChildren<Animator>();
    if (!animator)
    {
        const TypeInfo* type = GetType();
        Log::Warning("An Animator component must be attached when using the " +
                     (type ? type->QualifiedName() : std::string(TypeName())));
    }
}

void KinemoAttackState::Init(Novras& fsm)
{
    // A position left from the last entry could lie past the attack point and hide the first
    // attack of this one.
    prevNormalizedTime = 0.0f;
    AttackState::Init(fsm);
}

void KinemoAttackState::StateEnded(Novras& fsm) { AttackState::StateEnded(fsm); }

void KinemoAttackState::HandleAnimationAttackMode(Novras& fsm, Transform* attackTarget)
{
    Animator* anim = animator.get();
    std::string stateName;
    if (!anim || !scriptWithAttackMethod || methodName.empty() || !FirstAnimationName(stateName))
        return;
    const AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(kinemoLayerIndex);
    const int hash = Animator::StringToHash(stateName);
    // Frames spent in another animator state neither attack nor move the remembered position.
    if (hash != info.fullPathHash && hash != info.shortNameHash)
        return;
    // Drops the completed cycles: 2.25 becomes 0.25.
    const float pos = info.normalizedTime - std::floor(info.normalizedTime);
    // Strictly past the point now, but the previous sample may sit on it: otherwise a frame that
    // lands exactly on the attack point would make the whole cycle pass without an attack.
    if (attackPoint < pos && prevNormalizedTime <= attackPoint)
        Attack(fsm, attackTarget);
    prevNormalizedTime = pos;
}

Routine KinemoAttackState::ChangeStateWhenAnimationFinished(ComponentRef<Novras> fsm)
{
    // Remembered so that a transition made by something else during the wait is not overridden by
    // the reload state.
    const ComponentRef<BaseState> startedIn(fsm ? fsm->currentState() : nullptr);
    co_await NextFrame{};
    while (Animator* anim = animator.get())
    {
        const float t = anim->GetCurrentAnimatorStateInfo(kinemoLayerIndex).normalizedTime;
        const float pos = t - std::floor(t);
        // A late attack point delays the exit: with 0.5 the wait ends at 0.95, with 0.98 only at
        // 0.98, so the attack is not cut off.
        if (pos >= 0.95f && pos >= attackPoint)
            break;
        co_await NextFrame{};
    }
    if (fsm && startedIn && fsm->currentState() == startedIn.get())
        fsm->ChangeActiveState(reloadState.get());
}

void KinemoAttackState::Describe(TypeBuilder<KinemoAttackState>& type)
{
    type.Base<AttackState>()
        .Field("animator", &KinemoAttackState::animator)
        .Field("kinemoLayerIndex", &KinemoAttackState::kinemoLayerIndex);
}
} // namespace ft
