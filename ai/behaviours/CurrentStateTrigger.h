#pragma once
// Fires while the agent's current state is `checkState` itself (both unset counts as the same).
#include "ai/core/BaseTrigger.h"

namespace ft
{
class CurrentStateTrigger : public BaseTrigger
{
public:
    /// The state looked for. Level data.
    ComponentRef<BaseState> checkState;

    std::string DefaultDisplayName() const override { return "Current State"; }
    static void Describe(TypeBuilder<CurrentStateTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
