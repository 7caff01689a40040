#pragma once

#include <string_view>

namespace ft
{
struct TypeInfo;

/// Registers every folder's classes with the global registry (once; later calls do nothing).
void RegisterAllTypes();
/// The source folder whose RegisterTypes registered the class ("engine", "ai/core", ...); "" for
/// classes registered elsewhere (tests) or none.
std::string_view RegisteredFolder(const TypeInfo* type);
} // namespace ft
