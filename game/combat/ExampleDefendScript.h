#pragma once
// Answers the defend state's callbacks for agents without an ExampleGotHitComponent: the agent on
// this object takes the state's defensive bonus as its damage multiplier while it defends.
#include "engine/scene/Component.h"

namespace ft
{
class DefendState;

class ExampleDefendScript : public Component
{
public:
    void OnStartDefending(DefendState* state);
    void OnStopDefending(DefendState* state);

    static void Describe(TypeBuilder<ExampleDefendScript>& type);

private:
    void SetMultiplier(float multiplier, const char* operation);
};
} // namespace ft
