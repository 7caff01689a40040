#pragma once
// Re-tags the agent on entry (so tag searches of other agents see it differently); its triggers
// decide when it leaves.
#include "ai/core/BaseState.h"

#include <string>

namespace ft
{
class ChangeTagState : public BaseState
{
public:
    /// The agent's tag from entry on. Level data.
    std::string newTag = "Untagged";

    std::string DefaultDisplayName() const override { return "Change Tag"; }

    static void Describe(TypeBuilder<ChangeTagState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override
    {
        (void)fsm;
        return true;
    }
    void Action(Novras& fsm) override { (void)fsm; }
    void StateEnded(Novras& fsm) override { (void)fsm; }
};
} // namespace ft
