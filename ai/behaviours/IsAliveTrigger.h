#pragma once
// Fires while the agent's health is above 0.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class IsAliveTrigger : public BaseTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Is Alive"; }
    static void Describe(TypeBuilder<IsAliveTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
