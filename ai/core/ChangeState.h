#pragma once
// Turns the agent into another object: in its first action frame the template `changeInto` is
// cloned at the agent's pose and the agent's object is destroyed.
#include "ai/core/BaseState.h"

namespace ft
{
class ChangeState : public BaseState
{
public:
    /// The object the agent turns into. Level data.
    ObjectRef changeInto;

    std::string DefaultDisplayName() const override { return "Change"; }
    static void Describe(TypeBuilder<ChangeState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override
    {
        (void)fsm;
        return true;
    }
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override { (void)fsm; }

private:
    bool warnedNoTemplate = false;
};
} // namespace ft
