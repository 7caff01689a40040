/*
 * Describes the state by its base alone, since it adds no fields.
 */
#include "ai/core/StateSkeleton.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void StateSkeleton::Describe(TypeBuilder<StateSkeleton>& type) { type.Base<BaseState>(); }
} // namespace ft
