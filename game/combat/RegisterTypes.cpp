#include "game/combat/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterCombatTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
