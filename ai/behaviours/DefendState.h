#pragma once
// Stands its ground and defends: tells the game's defend receiver when defending starts and ends,
// passing itself so the receiver can read `defensiveBonus`.
#include "ai/core/CooldownableState.h"

#include <string>

namespace ft
{
class DefendState : public CooldownableState
{
public:
    /// Damage multiplier the defend receiver applies while the agent defends; not read here. Level data.
    float defensiveBonus = 0.0f;
    /// Receiver of the start and end messages. Level data.
    ComponentRef<Component> defensiveCallScript;
    /// Message sent on entry, with this state. Level data.
    std::string startDefendMethodName;
    /// Message sent on exit, with this state. Level data.
    std::string endDefendMethodName;

    std::string DefaultDisplayName() const override { return "Defend"; }

    static void Describe(TypeBuilder<DefendState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    void Notify(const std::string& methodName);
};
} // namespace ft
