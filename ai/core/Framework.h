#pragma once
// The agent framework's module name: its classes are registered under it, so that level data and
// ComponentHelper::AddComponentByName can name them as "AI.SeekState" as well as "SeekState".
#include <string_view>

namespace ft
{
inline constexpr std::string_view aiModule = "AI";
} // namespace ft
