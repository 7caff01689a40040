#pragma once
// The stock line-of-sight test that remembers whom it saw: when it fires, the seek state it leads
// to chases that very player (the closest one in sight), not whichever tagged target is nearest.
#include "ai/behaviours/LineOfSightTrigger.h"

namespace ft
{
class MultiPlayerLineOfSightTrigger : public LineOfSightTrigger
{
public:
    static void Describe(TypeBuilder<MultiPlayerLineOfSightTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
    void ChangeToTransitionState(Novras& fsm) override;

private:
    /// The closest player in sight at the last evaluation, or none.
    TransformRef sightedPlayer;
};
} // namespace ft
