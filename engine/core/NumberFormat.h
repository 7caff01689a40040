#pragma once
// Numbers written for people to read and for the game to read back (log lines, agent variables):
// plain decimal, never exponent form, so 100000 reads back as a whole number and 0.0001 stays 0.0001.
#include <string>

namespace ft
{
/// The shortest plain decimal text that reads back as the same float: "3", "2.5", "-0.1",
/// "100000", "0.0001". Minus zero is "0"; infinities and NaN are "inf", "-inf" and "nan".
std::string FormatNumber(float number);
/// The same for a double.
std::string FormatNumber(double number);
} // namespace ft
