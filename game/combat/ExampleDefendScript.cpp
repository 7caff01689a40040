/*
 * Sets the agent's damage multiplier when defending starts and puts it back to 1 when defending
 * stops.
 */
#include "game/combat/ExampleDefendScript.h"

#include "ai/behaviours/DefendState.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace ft
{
void ExampleDefendScript::Describe(TypeBuilder<ExampleDefendScript>& type)
{
    type.Handler("OnStartDefending", &ExampleDefendScript::OnStartDefending)
        .Handler("OnStopDefending", &ExampleDefendScript::OnStopDefending);
}

void ExampleDefendScript::OnStartDefending(DefendState* state)
{
    Log::Info("Start Defending");
    // Without a state there is no bonus to read, so the multiplier stays as it was.
    if (state)
        SetMultiplier(state->defensiveBonus, "OnStartDefending");
}

void ExampleDefendScript::OnStopDefending(DefendState*)
{
    Log::Info("Stop Defending");
    // Sets a fixed 1 rather than a remembered value: a bonus of 0.5 applies until here, and any
    // multiplier set before defending is not brought back.
    SetMultiplier(1.0f, "OnStopDefending");
}

void ExampleDefendScript::SetMultiplier(float multiplier, const char* operation)
{
    // Looked up at each call: the agent may be added or replaced after this component.
    if (Novras* fsm = GetComponent<Novras>())
        fsm->SetDamageMultiplier(multiplier);
    else
        Log::Error(std::string("ExampleDefendScript.") + operation + " on '" + gameObject().Path() +
                   "': no Novras on the object");
}
} // namespace ft
