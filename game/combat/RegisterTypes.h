#pragma once

namespace ft
{
class TypeRegistry;
/// Lists this folder's classes with the registry; called once by the app at start-up.
void RegisterCombatTypes(TypeRegistry& registry);
} // namespace ft
