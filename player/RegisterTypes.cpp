#include "player/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterPlayerTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
