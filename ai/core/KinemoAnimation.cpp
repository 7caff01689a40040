/*
 * Passes an agent's animation settings on to an Animator looked up once on creation, among the
 * children first and then the parents. The last setting is remembered, so a repeated one does
 * nothing.
 */
#include "ai/core/KinemoAnimation.h"

#include "ai/core/AIAnimationState.h"
#include "engine/anim/Animator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void KinemoAnimation::OnCreate()
{
    animator = GetComponentInChildren<Animator>();
    if (!animator)
        animator = GetComponentInParent<Animator>();
}

void KinemoAnimation::OnAnimationState(AIAnimationState* animData)
{
    Animator* target = animator.get();
    if (!target || !animData || animData == prevAnim.get())
        return;
    const AIAnimationState* previousSetting = prevAnim.get();
    // A setting that asks for no fade is still remembered below, because its crossFadeOut may call
    // for one when the next setting arrives.
    if (animData->crossFadeIn || (previousSetting && previousSetting->crossFadeOut))
        target->CrossFade(animData->name, animData->transitionTime);
    prevAnim = animData;
}

void KinemoAnimation::Describe(TypeBuilder<KinemoAnimation>& type)
{
    type.Handler("OnAnimationState", &KinemoAnimation::OnAnimationState);
}
} // namespace ft
