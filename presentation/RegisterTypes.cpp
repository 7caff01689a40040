#include "presentation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterPresentationTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
