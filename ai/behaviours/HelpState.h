#pragma once
// Answers another agent's call for help: walks to the help point the caller wrote, then goes on
// to `helpPointReachedState`.
#include "ai/core/BaseState.h"

#include <vector>

namespace ft
{
class HelpState : public BaseState
{
public:
    enum class HelpCondition
    {
        AlwaysHelp,
        WhenInSpecificStates
    };

    /// When the agent answers a call. Level data.
    HelpCondition helpCondition = HelpCondition::AlwaysHelp;
    /// States from which the agent answers in WhenInSpecificStates mode. Level data.
    std::vector<ComponentRef<BaseState>> helpStates;
    /// Distance at which the help point counts as reached, world units. Level data.
    float withinHelpPointDistance = 1.0f;
    /// Where to go; written by the calling agent.
    Vec3 helpPoint{0.0f};
    /// State entered at the help point. Level data.
    ComponentRef<BaseState> helpPointReachedState;

    std::string DefaultDisplayName() const override { return "Help"; }
    /// Whether the agent answers a call now.
    bool CanHelp(Novras& fsm);

    static void Describe(TypeBuilder<HelpState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override { (void)fsm; }
};
} // namespace ft
