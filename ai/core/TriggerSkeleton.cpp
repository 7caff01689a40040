/*
 * Registers the trigger for reflection: BaseTrigger as base, no fields added.
 */
#include "ai/core/TriggerSkeleton.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void TriggerSkeleton::Describe(TypeBuilder<TriggerSkeleton>& type) { type.Base<BaseTrigger>(); }
} // namespace ft
