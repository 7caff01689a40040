/*
 * Turns the agent's health into a condition with a strict comparison: exactly 0 does not fire.
 */
#include "ai/behaviours/IsAliveTrigger.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool IsAliveTrigger::Evaluate(Novras& fsm) { return fsm.health > 0.0f; }

void IsAliveTrigger::Describe(TypeBuilder<IsAliveTrigger>& type) { type.Base<BaseTrigger>(); }
} // namespace ft
