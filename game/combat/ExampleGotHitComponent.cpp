/*
 * Passes hits and defend callbacks on to the agent beside it, whose reference OnCreate stores.
 * Each handler asks Agent for it and returns on none, the error being logged by then. The two
 * defend handlers share one value, the agent's damage multiplier.
 */
#include "game/combat/ExampleGotHitComponent.h"

#include "ai/behaviours/DefendState.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace ft
{
void ExampleGotHitComponent::Describe(TypeBuilder<ExampleGotHitComponent>& type)
{
    // ExampleProjectile sends "Damage" by this exact string, so a renamed handler no longer
    // matches its sender.
    type.Handler("Damage", &ExampleGotHitComponent::Damage)
        .Handler("OnStartDefending", &ExampleGotHitComponent::OnStartDefending)
        .Handler("OnStopDefending", &ExampleGotHitComponent::OnStopDefending);
}

void ExampleGotHitComponent::OnCreate() { agent = GetComponent<Novras>(); }

Novras* ExampleGotHitComponent::Agent(const char* operation) const
{
    Novras* fsm = agent.get();
    if (!fsm)
        Log::Error(std::string("ExampleGotHitComponent.") + operation + " on '" + gameObject().Path() +
                   "': no Novras on the object");
    return fsm;
}

void ExampleGotHitComponent::Damage(float damage)
{
    Novras* fsm = Agent("Damage");
    if (!fsm)
        return;
    fsm->Damage(damage);
    // An agent without a "Got Hit" state still takes the damage; only the state change is skipped.
    if (BaseState* gotHit = fsm->GetStateByName("Got Hit"))
        fsm->ChangeActiveState(gotHit);
}

void ExampleGotHitComponent::OnStartDefending(DefendState* state)
{
    Novras* fsm = Agent("OnStartDefending");
    if (!fsm || !state)
        return;
    fsm->SetDamageMultiplier(state->defensiveBonus);
    Log::Info("Defending, now damage multiplier is " + FormatNumber(state->defensiveBonus));
}

void ExampleGotHitComponent::OnStopDefending(DefendState*)
{
    Novras* fsm = Agent("OnStopDefending");
    if (!fsm)
        return;
    // Goes back to a fixed 1, not to the multiplier in force before defending began.
    fsm->SetDamageMultiplier(1.0f);
    Log::Info("Stop defending, now damage multiplier is 1");
}
} // namespace ft
