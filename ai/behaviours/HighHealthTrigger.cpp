/*
 * Compares the agent's health with the inherited threshold; the test is strict, so health equal to
 * it does not fire.
 */
#include "ai/behaviours/HighHealthTrigger.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool HighHealthTrigger::IsThresholdCrossed(Novras& fsm) { return fsm.health > healthThreshold; }

void HighHealthTrigger::Describe(TypeBuilder<HighHealthTrigger>& type) { type.Base<HealthTrigger>(); }
} // namespace ft
