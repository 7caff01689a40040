#include "app/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterAppTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
