#pragma once
// Fires while the agent's health is at or below `healthThreshold` (death: a threshold of 0).
#include "ai/behaviours/HealthTrigger.h"

namespace ft
{
class LowHealthTrigger : public HealthTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Low Health"; }
    bool IsThresholdCrossed(Novras& fsm) override;
    static void Describe(TypeBuilder<LowHealthTrigger>& type);
};
} // namespace ft
