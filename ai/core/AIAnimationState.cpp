/*
 * Lists the fields of an animation setting for the type registry.
 */
#include "ai/core/AIAnimationState.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void AIAnimationState::Describe(TypeBuilder<AIAnimationState>& type)
{
    // Each string is a name of its own, so renaming a member does not change it. A new setting has
    // to be added to this chain to be described at all.
    type.Field("name", &AIAnimationState::name)
        .Field("startFrame", &AIAnimationState::startFrame)
        .Field("endFrame", &AIAnimationState::endFrame)
        .Field("speed", &AIAnimationState::speed)
        .Field("animationWrapMode", &AIAnimationState::animationWrapMode)
        .Field("crossFadeIn", &AIAnimationState::crossFadeIn)
        .Field("crossFadeOut", &AIAnimationState::crossFadeOut)
        .Field("transitionTime", &AIAnimationState::transitionTime)
        .Field("foldoutOpen", &AIAnimationState::foldoutOpen);
}
} // namespace ft
