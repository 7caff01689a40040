#pragma once
// Adding components by class name, with the agent framework's module rules.
#include <string_view>

namespace ft
{
class Component;
class GameObject;

class ComponentHelper
{
public:
    ComponentHelper() = delete;

    /// Adds a component of the class `namespaceName.componentName` (just `componentName` when the
    /// namespace is empty): first as a class of the agent framework's module, then by the registry's
    /// plain lookup; with a namespace that finds nothing, the bare `componentName` is tried. Returns
    /// the new component, or none when no creatable component class matches.
    static Component* AddComponentByName(GameObject& targetObject, std::string_view componentName,
                                         std::string_view namespaceName);
};
} // namespace ft
