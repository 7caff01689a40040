/*
 * Draws a state by weighted chance and holds it until the switch. Evaluate stores its draw in
 * result, and ChangeToTransitionState reads it from there, so an evaluation has to come first.
 */
#include "ai/behaviours/GoToRandomStateTrigger.h"

#include "ai/core/BaseState.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

#include <string>

namespace ft
{
bool GoToRandomStateTrigger::Evaluate(Novras& fsm)
{
    // Surplus weights are accepted and not read; too few clear the old choice, so that it cannot
    // be entered later.
    if (weights.size() < states.size())
    {
        result = nullptr;
        return weightsWarning.NeverFire(fsm, *this, "weights",
                                        "has " + std::to_string(weights.size()) + " entries for " +
                                            std::to_string(states.size()) + " states");
    }
    BaseState* choice = nullptr;
    GetRandomResult(fsm, choice, Random::Value());
    result = choice;
    return true;
}

bool GoToRandomStateTrigger::GetRandomResult(Novras& fsm, BaseState*& resultState, float randomValue)
{
    (void)fsm;
    resultState = nullptr;
    if (weights.size() < states.size())
        return false;
    // An empty list still counts as a result, so the trigger fires towards transitionState.
    if (states.empty())
    {
        Log::Warning("The 'Go To Random State Trigger' requires at least 1 possible state!");
        resultState = transitionState.get();
        return true;
    }
    float remaining = 1.0f;
    for (size_t i = 0; i < states.size(); ++i)
    {
        // With weights 0.5 and 0.3, a value of 0.6 takes the first state (0.5 < 0.6), 0.4 takes
        // the second (0.2 < 0.4), and 0.1 takes neither and ends at transitionState. The test is
        // strict, so a value of exactly 0.5 goes to the second.
        if (remaining - weights[i] < randomValue)
        {
            resultState = states[i].get();
            return true;
        }
        remaining -= weights[i];
    }
    resultState = transitionState.get();
    return true;
}

void GoToRandomStateTrigger::ChangeToTransitionState(Novras& fsm) { fsm.ChangeActiveState(result.get()); }

void GoToRandomStateTrigger::Describe(TypeBuilder<GoToRandomStateTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("states", &GoToRandomStateTrigger::states)
        .Field("weights", &GoToRandomStateTrigger::weights);
}
} // namespace ft
