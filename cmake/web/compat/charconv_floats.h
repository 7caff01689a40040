#pragma once
// The browser build's C++ library (emscripten 3.1.6's libc++ 13) has std::to_chars and
// std::from_chars for integers only. These fill in the floating-point forms the game uses, with
// the standard's rules (no leading blanks or '+', no hex in general format; to_chars without a
// precision gives the shortest digits that read back to the same value). Force-included in the
// web build only; the desktop's library has them.
#if defined(__cplusplus) && defined(__EMSCRIPTEN__)
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std
{
namespace ft_web_charconv
{
template <typename T> from_chars_result Parse(const char* first, const char* last, T& value)
{
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    if (p == last || *p == '+' || *p == ' ' || *p == '\t' || *p == '\n' ||
        (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        return {first, errc::invalid_argument};
    std::string text(first, last); // strtod needs a terminated string
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

// Shortest round-trip digits, written out in plain fixed notation.
template <typename T> to_chars_result Fixed(char* first, char* last, T value)
{
    char sci[64];
    for (int precision = 1; precision <= 17; ++precision)
    {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
        if (static_cast<T>(std::strtod(sci, nullptr)) == value)
            break;
    }
    // sci is [-]d.ddde[+-]xx: the digits and the decimal exponent.
    std::string digits;
    bool negative = false;
    const char* s = sci;
    if (*s == '-')
    {
        negative = true;
        ++s;
    }
    for (; *s && *s != 'e'; ++s)
        if (*s != '.')
            digits += *s;
    const int exponent = *s == 'e' ? std::atoi(s + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out = negative ? "-" : "";
    const int pointAfter = exponent + 1; // digits before the decimal point
    if (pointAfter <= 0)
        out += "0." + std::string(static_cast<size_t>(-pointAfter), '0') + digits;
    else if (static_cast<size_t>(pointAfter) >= digits.size())
        out += digits + std::string(static_cast<size_t>(pointAfter) - digits.size(), '0');
    else
        out += digits.substr(0, static_cast<size_t>(pointAfter)) + "." + digits.substr(static_cast<size_t>(pointAfter));
    if (out.size() > static_cast<size_t>(last - first))
        return {last, errc::value_too_large};
    std::memcpy(first, out.data(), out.size());
    return {first + out.size(), errc()};
}
} // namespace ft_web_charconv

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    return ft_web_charconv::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general)
{
    return ft_web_charconv::Parse(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format)
{
    return ft_web_charconv::Fixed(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format)
{
    return ft_web_charconv::Fixed(first, last, value);
}
} // namespace std
#endif
