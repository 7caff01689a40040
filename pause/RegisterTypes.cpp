#include "pause/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterPauseTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
