#pragma once
// On an agent's object: hands "Damage" to the agent and puts it into its "Got Hit" state, and
// answers the defend state's callbacks by changing the agent's damage multiplier.
#include "engine/scene/Component.h"

namespace ft
{
class Novras;
class DefendState;

class ExampleGotHitComponent : public Component
{
public:
    void OnCreate() override;
    /// The "Damage" message.
    void Damage(float damage);
    void OnStartDefending(DefendState* state);
    void OnStopDefending(DefendState* state);

    static void Describe(TypeBuilder<ExampleGotHitComponent>& type);

private:
    /// The agent, or none (after an error naming what needed it).
    Novras* Agent(const char* operation) const;

    ComponentRef<Novras> agent;
};
} // namespace ft
