#pragma once
// The enemies' mission-complete state: an enemy that gets here has caught the player.
#include "ai/core/BaseState.h"
#include "game/mission/GameManager.h"

namespace ft
{
/// Entering it loses the game; while in it the enemy does nothing more.
class DemoDoneState : public BaseState
{
public:
    /// Mission manager to notify. Level data; found in the scene on first entry when unset.
    ComponentRef<GameManager> gameManager;

    std::string DefaultDisplayName() const override { return "Demo Done"; }

    static void Describe(TypeBuilder<DemoDoneState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;
};
} // namespace ft
