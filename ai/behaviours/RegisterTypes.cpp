#include "ai/behaviours/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterAiBehavioursTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
