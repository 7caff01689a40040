#include "engine/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ft
{
void RegisterEngineTypes(TypeRegistry& registry)
{
    registry.Add<Transform>("Transform");
}
} // namespace ft
