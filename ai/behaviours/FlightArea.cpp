/*
 * Registers the box's size as a level data field.
 */
#include "ai/behaviours/FlightArea.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void FlightArea::Describe(TypeBuilder<FlightArea>& type) { type.Field("size", &FlightArea::size); }
} // namespace ft
