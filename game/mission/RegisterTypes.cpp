#include "game/mission/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void RegisterMissionTypes(TypeRegistry& registry)
{
    (void)registry;
}
} // namespace ft
