/*
 * Registers the trigger under its DistanceTrigger base, adding no fields of its own.
 */
#include "ai/behaviours/BeyondDistanceTrigger.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void BeyondDistanceTrigger::Describe(TypeBuilder<BeyondDistanceTrigger>& type) { type.Base<DistanceTrigger>(); }
} // namespace ft
