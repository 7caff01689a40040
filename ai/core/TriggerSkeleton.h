#pragma once
// The template for new triggers: always fires.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class TriggerSkeleton : public BaseTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Skeleton"; }
    static void Describe(TypeBuilder<TriggerSkeleton>& type);

protected:
    bool Evaluate(Novras& fsm) override
    {
        (void)fsm;
        return true;
    }
};
} // namespace ft
