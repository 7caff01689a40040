/*
 * Registers the group trigger under its base, with no fields added.
 */
#include "ai/behaviours/GroupTrigger.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void GroupTrigger::Describe(TypeBuilder<GroupTrigger>& type) { type.Base<BaseTrigger>(); }
} // namespace ft
