/*
 * Counts the entries the object finder returns and compares that count with the configured number.
 */
#include "ai/behaviours/ItemCountTrigger.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool ItemCountTrigger::CheckCount()
{
    // Signed, so that a negative itemCount compares properly: 0 targets are more than -1, while an
    // unsigned comparison would turn -1 into a huge number.
    const auto n = static_cast<long long>(objectFinder->GetTransforms().size());
    switch (comparisonCondition)
    {
    case ComparisonCondition::LessThan:
        return n < itemCount;
    case ComparisonCondition::GreaterThan:
        return n > itemCount;
    case ComparisonCondition::EqualTo:
        return n == itemCount;
    }
    return false;
}

void ItemCountTrigger::Describe(TypeBuilder<ItemCountTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("comparisonCondition", &ItemCountTrigger::comparisonCondition)
        .Field("itemCount", &ItemCountTrigger::itemCount);
}
} // namespace ft
