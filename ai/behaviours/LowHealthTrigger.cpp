/*
 * Overrides the threshold test with an inclusive comparison: at a threshold of 25, health of
 * exactly 25 passes.
 */
#include "ai/behaviours/LowHealthTrigger.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool LowHealthTrigger::IsThresholdCrossed(Novras& fsm) { return fsm.health <= healthThreshold; }

void LowHealthTrigger::Describe(TypeBuilder<LowHealthTrigger>& type) { type.Base<HealthTrigger>(); }
} // namespace ft
