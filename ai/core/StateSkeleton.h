/*
 * Overrides the entry, decision, action and exit hooks with bodies that leave the agent untouched.
 */
#pragma once
// The template for new states: it does nothing.
#include "ai/core/BaseState.h"

namespace ft
{
class StateSkeleton : public BaseState
{
public:
    std::string DefaultDisplayName() const override { return "Skeleton"; }
    static void Describe(TypeBuilder<StateSkeleton>& type);

protected:
    void Init(Novras& fsm) override { (void)fsm; }
    bool Reason(Novras& fsm) override
    {
        (void)fsm;
        // True reports no state change; StepBackState returns false after ChangeActiveState.
        return true;
    }
    void Action(Novras& fsm) override { (void)fsm; }
    void StateEnded(Novras& fsm) override { (void)fsm; }
};
} // namespace ft
