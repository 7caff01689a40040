#include "ai/core/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterAiCoreTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
