#pragma once
// Fires while the agent's health is above `healthThreshold`.
#include "ai/behaviours/HealthTrigger.h"

namespace ft
{
class HighHealthTrigger : public HealthTrigger
{
public:
    std::string DefaultDisplayName() const override { return "High Health"; }
    bool IsThresholdCrossed(Novras& fsm) override;
    static void Describe(TypeBuilder<HighHealthTrigger>& type);
};
} // namespace ft
