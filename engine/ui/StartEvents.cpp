/*
 * Exposes the onStart call list to the type registry under its field name.
 */
#include "engine/ui/StartEvents.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void StartEvents::Describe(TypeBuilder<StartEvents>& type) { type.Field("onStart", &StartEvents::onStart); }
} // namespace ft
