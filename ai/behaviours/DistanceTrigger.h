#pragma once
// The shared base of the within- and beyond-distance triggers: compares the squared distance from
// the agent to each target with the squared threshold and combines the answers by `negotiationMode`.
#include "ai/behaviours/DistanceNegotiation.h"
#include "ai/core/BaseTrigger.h"

namespace ft
{
class DistanceTrigger : public BaseTrigger
{
public:
    /// The distance compared with, world units. Level data.
    float distanceThreshold = 1.0f;
    /// How the targets' answers combine. Level data.
    DistanceNegotiation negotiationMode = DistanceNegotiation::Default;

    /// `negotiationMode`, or the trigger's own default when it is Default.
    DistanceNegotiation GetNegotiationMode() const;

    /// The distance to the nearest target (none: infinite) and the threshold.
    void FillReadout(Novras& fsm, TriggerReadout& readout) override;

    static void Describe(TypeBuilder<DistanceTrigger>& type);

protected:
    virtual bool ResultForNoTaggedObjectsFound() const = 0;
    virtual DistanceNegotiation GetDefaultNegotiationMode() const = 0;
    virtual bool Compare(float sqrMagnitude, float sqrThreshold) const = 0;

    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
