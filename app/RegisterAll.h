#pragma once

namespace ft
{
/// Registers every folder's classes with the global registry (once; later calls do nothing).
void RegisterAllTypes();
} // namespace ft
