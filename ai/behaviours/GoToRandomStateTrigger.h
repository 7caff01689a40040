#pragma once
// A weighted random switch: each evaluation draws one of `states`, each with the probability of
// its weight; what the weights leave over goes to `transitionState`. It cannot be inverted.
#include "ai/behaviours/TriggerSupport.h"
#include "ai/core/BaseTrigger.h"

#include <vector>

namespace ft
{
class GoToRandomStateTrigger : public BaseTrigger
{
public:
    /// The candidates, in order. Level data.
    std::vector<ComponentRef<BaseState>> states;
    /// One probability per candidate, in the same order. Level data.
    std::vector<float> weights;

    std::string DefaultDisplayName() const override { return "Go To Random State"; }
    bool CanInvertResult() const override { return false; }

    /// Chooses the state for `randomValue` (0..1): candidate i takes the slice of weight i just below
    /// the slices of the candidates before it, counted down from 1; none taken gives `transitionState`.
    /// False (and none chosen) when there are fewer weights than candidates.
    bool GetRandomResult(Novras& fsm, BaseState*& resultState, float randomValue);

    static void Describe(TypeBuilder<GoToRandomStateTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
    /// Switches to the state drawn, not to `transitionState`.
    void ChangeToTransitionState(Novras& fsm) override;

private:
    /// The last choice.
    ComponentRef<BaseState> result;
    LevelDataWarning weightsWarning;
};
} // namespace ft
