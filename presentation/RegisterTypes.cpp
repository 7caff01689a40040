#include "presentation/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "presentation/CombineMeshes.h"
#include "presentation/SceneGenerator.h"

namespace ft
{
void RegisterPresentationTypes(TypeRegistry& registry)
{
    registry.Add<CombineMeshes>("CombineMeshes");
    registry.Add<SceneGenerator>("SceneGenerator");
}
} // namespace ft
