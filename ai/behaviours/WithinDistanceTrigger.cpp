/*
 * Describes the trigger as a DistanceTrigger with no further fields.
 */
#include "ai/behaviours/WithinDistanceTrigger.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void WithinDistanceTrigger::Describe(TypeBuilder<WithinDistanceTrigger>& type) { type.Base<DistanceTrigger>(); }
} // namespace ft
