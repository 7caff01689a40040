#pragma once
// Calls for help: every agent tagged `helpTag` within `helpRadius` is switched into its help
// state, heading for the caller's position; then the caller goes on to `changeToState` after
// `stateDuration`.
#include "ai/core/CooldownableState.h"

#include <string>
#include <vector>

namespace ft
{
class GameObject;

class GetHelpState : public CooldownableState
{
public:
    /// Reach of the call, world units. Level data.
    float helpRadius = 30.0f;
    /// Tag of the agents that may answer. Level data.
    std::string helpTag = "Untagged";
    /// Seconds the call lasts. Level data.
    float stateDuration = 1.0f;
    /// State entered after the call. Level data.
    ComponentRef<BaseState> changeToState;

    std::string DefaultDisplayName() const override { return "GetHelp"; }

    static void Describe(TypeBuilder<GetHelpState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override { (void)fsm; }
    void StateEnded(Novras& fsm) override { CooldownableState::StateEnded(fsm); }

    /// Every active object tagged `helpTag`, in the scene's tag-search order.
    virtual std::vector<GameObject*> GetPotentialHelpers();

private:
    void HelpAnotherFSM(const Vec3& helpTargetPosition, Novras& otherFSM);

    double endStateTime = 0.0;
};
} // namespace ft
