#pragma once
// What the scene asks of component classes: a class's name, finding one by C++ type or by name,
// making a component of it, and copying declared fields onto a clone. The class registry
// (engine/reflect), which describes scene objects and so sits above the scene, answers these; the
// scene only declares them, so that includes between the two point one way.
#include "engine/scene/Handle.h"

#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace ft
{
class Component;
struct TypeInfo;

namespace component_classes
{
std::string_view Name(const TypeInfo& type);
/// True when `type` is `base` or derives from it.
bool IsA(const TypeInfo& type, const TypeInfo& base);
/// Null when nothing of that type or name is registered.
const TypeInfo* Find(std::type_index cppType);
const TypeInfo* Find(std::string_view name);
/// True for a registered component class that can be made (not abstract, not a record).
bool CanCreate(const TypeInfo& type);
std::unique_ptr<Component> Create(const TypeInfo& type);

/// Copies each source component's declared fields onto its copy. References are passed through
/// `remap` (so those inside the copied tree go to their copies); problems are logged under `what`.
void CopyFields(std::string_view what, const std::vector<std::pair<const Component*, Component*>>& pairs,
                const std::function<Handle(Handle)>& remap);
} // namespace component_classes
} // namespace ft
