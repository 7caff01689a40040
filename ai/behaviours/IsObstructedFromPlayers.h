#pragma once
// Fires when none of the targets within `maximumCheckDistance` has a clear line from the agent's
// eye (also when there are none in range): the agent is in cover.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class PhysicsWorld;

class IsObstructedFromPlayers : public BaseTrigger
{
public:
    /// Targets farther from the eye are ignored, world units. Level data.
    float maximumCheckDistance = 100.0f;

    std::string DefaultDisplayName() const override { return "Is Obstructed From Players"; }
    static void Describe(TypeBuilder<IsObstructedFromPlayers>& type);

protected:
    bool Evaluate(Novras& fsm) override;

private:
    PhysicsWorld* physics = nullptr; // the scene's, found on the first evaluation
};
} // namespace ft
