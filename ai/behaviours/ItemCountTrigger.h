#pragma once
// Fires while the number of targets compares with `itemCount` as set.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class ItemCountTrigger : public BaseTrigger
{
public:
    enum class ComparisonCondition
    {
        LessThan,
        GreaterThan,
        EqualTo
    };

    /// How the number of targets compares with `itemCount`. Level data.
    ComparisonCondition comparisonCondition = ComparisonCondition::LessThan;
    /// The number compared with. Level data.
    int itemCount = 1;

    bool CheckCount();

    static void Describe(TypeBuilder<ItemCountTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override
    {
        (void)fsm;
        return CheckCount();
    }
};
} // namespace ft
