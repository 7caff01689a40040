#pragma once
// Fires while one of the agent's user variables compares as set: numbers (Float and Integer alike,
// read as decimals) against `numValue`, booleans against `boolValue`.
#include "ai/behaviours/TriggerSupport.h"
#include "ai/core/BaseTrigger.h"

namespace ft
{
class NovraVariable;

class CheckVariableTrigger : public BaseTrigger
{
public:
    enum class CheckCondition
    {
        LessThan,
        GreaterThan,
        EqualTo
    };

    /// Position of the variable in the agent's `userVariables`. Level data.
    int varIndex = 0;
    /// How a number compares with `numValue`. Level data.
    CheckCondition checkCondition = CheckCondition::LessThan;
    /// The number compared with. Level data.
    int numValue = 1;
    /// The value a boolean variable must have. Level data.
    bool boolValue = false;

    /// The comparison for `selectedVar`; false for none.
    bool CheckCount(const NovraVariable* selectedVar) const;

    static void Describe(TypeBuilder<CheckVariableTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;

private:
    LevelDataWarning varIndexWarning;
};
} // namespace ft
