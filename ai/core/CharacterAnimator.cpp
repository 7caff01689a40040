/*
 * Settles on one clip player at creation, then turns each animation setting it receives into a
 * cross-fade on that player, matching the setting to a clip state by name.
 */
#include "ai/core/CharacterAnimator.h"

#include "ai/core/AIAnimationState.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void CharacterAnimator::OnCreate()
{
    if (!anim)
    {
        anim = GetComponentInChildren<ClipPlayer>();
        if (!anim)
            anim = GetComponentInParent<ClipPlayer>();
    }
    // Decided once: if no player was found, one assigned to anim later is still ignored.
    hasAnimationComponent = static_cast<bool>(anim);
    if (!hasAnimationComponent)
        Log::Warning("No animation component found for the '" + gameObject().name + "' object or child objects");
}

void CharacterAnimator::OnAnimationState(AIAnimationState* animState)
{
    ClipPlayer* player = anim.get();
    if (!hasAnimationComponent || !player || !animState)
        return;
    if (ClipState* state = player->GetState(animState->name))
    {
        // Wrap mode and speed are written to the player's own clip state before the fade begins,
        // and they stay there afterwards.
        state->wrapMode = animState->animationWrapMode;
        state->speed = animState->speed;
        player->CrossFade(animState->name);
        return;
    }
    Log::Warning("The animation state \"" + animState->name + "\" couldn't be found.");
}

void CharacterAnimator::Describe(TypeBuilder<CharacterAnimator>& type)
{
    type.Field("anim", &CharacterAnimator::anim).Handler("OnAnimationState", &CharacterAnimator::OnAnimationState);
}
} // namespace ft
