#include "ai/core/ComponentHelper.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace ft
{
namespace
{
// The registry keeps one class per plain name, so the framework's module ("AI.SeekState") and the
// plain lookup ("SeekState", or "Module.Name" of any module) are one search.
const TypeInfo* Resolve(const std::string& className)
{
    const TypeInfo* type = TypeRegistry::Global().Find(className);
    return type && type->isComponent && type->create ? type : nullptr;
}
} // namespace

Component* ComponentHelper::AddComponentByName(GameObject& targetObject, std::string_view componentName,
                                               std::string_view namespaceName)
{
    std::string className(componentName);
    if (!namespaceName.empty())
        className = std::string(namespaceName) + "." + className;
    const TypeInfo* type = Resolve(className);
    if (!type && !namespaceName.empty())
        type = Resolve(std::string(componentName));
    if (!type)
        return nullptr;
    return &targetObject.AddComponent(TypeRegistry::Global().Create(*type), type);
}
} // namespace ft
