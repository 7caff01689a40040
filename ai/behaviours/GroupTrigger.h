#pragma once
// Holds sub-triggers: fires when one of them does (or always, with none).
#include "ai/core/BaseTrigger.h"

namespace ft
{
class GroupTrigger : public BaseTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Group"; }
    static void Describe(TypeBuilder<GroupTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override
    {
        (void)fsm;
        return true;
    }
};
} // namespace ft
