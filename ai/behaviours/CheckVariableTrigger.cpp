/*
 * Compares one user variable of the agent with a value from level data. Evaluate checks the index
 * and CheckCount picks the comparison by the variable's type.
 */
#include "ai/behaviours/CheckVariableTrigger.h"

#include "ai/core/Novras.h"
#include "ai/core/NovraVariable.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace ft
{
bool CheckVariableTrigger::Evaluate(Novras& fsm)
{
    // The index is level data and may not fit this agent's list: with 3 variables, 0 to 2 are
    // valid, while -1 and 3 end in the warning instead of an out-of-range read.
    if (varIndex < 0 || static_cast<size_t>(varIndex) >= fsm.userVariables.size())
    {
        return varIndexWarning.NeverFire(fsm, *this, "varIndex",
                                         std::to_string(varIndex) + " is outside the agent's " +
                                             std::to_string(fsm.userVariables.size()) + " user variables");
    }
    return CheckCount(&fsm.userVariables[static_cast<size_t>(varIndex)]);
}

bool CheckVariableTrigger::CheckCount(const NovraVariable* selectedVar) const
{
    if (!selectedVar)
        return false;
    // Booleans are only tested for equality with boolValue; checkCondition and numValue play no
    // part.
    if (selectedVar->IsBoolean())
        return selectedVar->GetBoolValue() == boolValue;
    // Whole-number variables are read as decimals too, so "3.5" compares as 3.5.
    const double x = selectedVar->GetFloatValue();
    const double n = numValue;
    switch (checkCondition)
    {
    case CheckCondition::LessThan:
        return x < n;
    case CheckCondition::GreaterThan:
        return x > n;
    case CheckCondition::EqualTo:
        // Exact, with no tolerance: 3.5 does not equal 3.
        return x == n;
    }
    // Reached only when checkCondition holds a value outside the three cases.
    return false;
}

void CheckVariableTrigger::Describe(TypeBuilder<CheckVariableTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("varIndex", &CheckVariableTrigger::varIndex)
        .Field("checkCondition", &CheckVariableTrigger::checkCondition)
        .Field("numValue", &CheckVariableTrigger::numValue)
        .Field("boolValue", &CheckVariableTrigger::boolValue);
}
} // namespace ft
