#pragma once
// A named agent variable, kept as text with a declared type; states rewrite it on entry and
// condition triggers read it.
#include <string>

namespace ft
{
template <typename T> class TypeBuilder;

class NovraVariable
{
public:
    enum class VarType
    {
        Float,
        Integer,
        Boolean
    };

    /// Name shown to designers. Level data.
    std::string name = "MyVar";
    /// How `value` is read. Level data.
    VarType varType = VarType::Boolean;
    /// The value, always stored as text. Level data.
    std::string value = "True";

    NovraVariable() = default;
    NovraVariable(std::string varName, VarType type, std::string varValue);

    bool IsFloat() const { return varType == VarType::Float; }
    bool IsInteger() const { return varType == VarType::Integer; }
    bool IsBoolean() const { return varType == VarType::Boolean; }

    /// The text as a decimal number; 0 when it does not parse.
    float GetFloatValue() const;
    /// The text as a whole number; 0 when it does not parse (a fractional part does not parse).
    int GetIntValue() const;
    /// True exactly for "true" and "True".
    bool GetBoolValue() const;

    /// Parses a whole decimal number (surrounding blanks and a leading '+' allowed); false otherwise.
    static bool ParseFloat(const std::string& text, float& out);

    static void Describe(TypeBuilder<NovraVariable>& type);
};
} // namespace ft
