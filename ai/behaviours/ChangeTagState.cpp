/*
 * Writes the new tag once on entry; StateEnded restores nothing, so the tag outlasts the state.
 */
#include "ai/behaviours/ChangeTagState.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void ChangeTagState::Init(Novras& fsm) { fsm.gameObject().tag = newTag; }

void ChangeTagState::Describe(TypeBuilder<ChangeTagState>& type)
{
    type.Base<BaseState>().Field("newTag", &ChangeTagState::newTag);
}
} // namespace ft
