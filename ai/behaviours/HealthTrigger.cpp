/*
 * Registers the threshold that derived health triggers inherit through this base.
 */
#include "ai/behaviours/HealthTrigger.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void HealthTrigger::Describe(TypeBuilder<HealthTrigger>& type)
{
    type.Base<BaseTrigger>().Field("healthThreshold", &HealthTrigger::healthThreshold);
}
} // namespace ft
