#pragma once
// Vanishes for `duration` seconds: hides every renderer (and optionally collider) of the agent,
// then hands over to the next state at once. The agent goes on invisible in that state; a routine
// on this component brings it back.
#include "ai/core/CooldownableState.h"
#include "engine/time/Routine.h"

#include <vector>

namespace ft
{
class Renderer;
class Collider;

class GetInvisibleState : public CooldownableState
{
public:
    /// Go back to the state left for this one instead of `goToState`. Level data.
    bool returnToPreviousState = false;
    /// State entered at once. Level data.
    ComponentRef<BaseState> goToState;
    /// Seconds the agent stays invisible. Level data.
    float duration = 1.0f;
    /// Switch the colliders off too. Level data.
    bool disableColliders = false;

    std::string DefaultDisplayName() const override { return "Invisible"; }

    static void Describe(TypeBuilder<GetInvisibleState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override { (void)fsm; }
    void StateEnded(Novras& fsm) override { CooldownableState::StateEnded(fsm); }

    /// Waits `duration`, shows the agent again and restarts the cool-down from then.
    Routine EndInvisibility(ComponentRef<Novras> fsm);

    std::vector<ComponentRef<Renderer>> aiRenderers;
    std::vector<ComponentRef<Collider>> aiColliders;
};
} // namespace ft
