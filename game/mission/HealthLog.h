#pragma once
// What the health records share: the subtract-clamp-log step every record takes on a hit.
#include <string>
#include <string_view>

namespace ft
{
/// `health` goes down by `amount` (a negative amount heals). At 0 or below it becomes exactly 0,
/// `zeroWarning` is logged as a warning and the result is true; otherwise `healthPrefix` and the
/// new health are logged and the result is false.
bool SubtractHealthAndLog(float& health, float amount, std::string_view healthPrefix, std::string_view zeroWarning);
} // namespace ft
