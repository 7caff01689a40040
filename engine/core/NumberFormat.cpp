#include "engine/core/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace ft
{
namespace
{
template <typename T>
std::string Plain(T number)
{
    if (std::isnan(number))
        return "nan";
    if (std::isinf(number))
        return number < 0 ? "-inf" : "inf";
    if (number == 0)
        return "0"; // minus zero too: "-0" only puzzles a reader
    // Fixed notation with no precision gives the shortest digits that round-trip. The largest
    // double has 309 digits before the point, the smallest denormal 324 after it.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    if (ec != std::errc())
        return "0";
    return std::string(buffer, end);
}
} // namespace

std::string FormatNumber(float number) { return Plain(number); }
std::string FormatNumber(double number) { return Plain(number); }
} // namespace ft
