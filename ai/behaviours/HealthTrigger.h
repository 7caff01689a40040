#pragma once
// The base of the triggers that compare the agent's health with an absolute threshold.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class HealthTrigger : public BaseTrigger
{
public:
    /// Health value compared with the agent's `health` (not a fraction of maxHealth). Level data.
    float healthThreshold = 50.0f;

    virtual bool IsThresholdCrossed(Novras& fsm) = 0;

    static void Describe(TypeBuilder<HealthTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override { return IsThresholdCrossed(fsm); }
};
} // namespace ft
