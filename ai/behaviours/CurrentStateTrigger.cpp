#include "ai/behaviours/CurrentStateTrigger.h"

#include "ai/core/BaseState.h"
#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
// A destroyed state reads as unset on both sides.
bool CurrentStateTrigger::Evaluate(Novras& fsm) { return fsm.currentState() == checkState.get(); }

void CurrentStateTrigger::Describe(TypeBuilder<CurrentStateTrigger>& type)
{
    type.Base<BaseTrigger>().Field("checkState", &CurrentStateTrigger::checkState);
}
} // namespace ft
