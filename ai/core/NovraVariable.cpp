/*
 * Reads a variable's text as a number or a truth value each time it is asked, so rewritten text
 * counts at once. The getters don't look at varType; the caller picks the one that fits.
 */
#include "ai/core/NovraVariable.h"

#include "engine/reflect/TypeRegistry.h"

#include <charconv>
#include <string_view>

namespace ft
{
namespace
{
// The view points into the given string and must not outlive it.
std::string_view Trimmed(const std::string& text)
{
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    // from_chars takes a '-' but not a '+'.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-')
        s.remove_prefix(1);
    return s;
}
} // namespace

NovraVariable::NovraVariable(std::string varName, VarType type, std::string varValue)
    : name(std::move(varName)), varType(type), value(std::move(varValue))
{
}

bool NovraVariable::ParseFloat(const std::string& text, float& out)
{
    std::string_view s = Trimmed(text);
    if (s.empty())
        return false;
    float parsed = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed, std::chars_format::general);
    // The number must use up the whole text: "1.5x" stops at the x and is refused. On failure
    // `out` is left untouched.
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = parsed;
    return true;
}

float NovraVariable::GetFloatValue() const
{
    float v = 0.0f;
    return ParseFloat(value, v) ? v : 0.0f;
}

int NovraVariable::GetIntValue() const
{
    std::string_view s = Trimmed(value);
    int parsed = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    // "2.5" stops at the dot, and a number too large for int reports an error; both give 0.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        return 0;
    return parsed;
}

// Nothing is trimmed here, so " true" with a leading blank is false.
bool NovraVariable::GetBoolValue() const { return value == "true" || value == "True"; }

void NovraVariable::Describe(TypeBuilder<NovraVariable>& type)
{
    type.Field("name", &NovraVariable::name)
        .Field("varType", &NovraVariable::varType)
        .Field("value", &NovraVariable::value);
}
} // namespace ft
