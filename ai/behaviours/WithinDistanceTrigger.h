#pragma once
// Fires when targets are strictly closer than `distanceThreshold`: by default when any one is.
#include "ai/behaviours/DistanceTrigger.h"

namespace ft
{
class WithinDistanceTrigger : public DistanceTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Within Distance"; }
    static void Describe(TypeBuilder<WithinDistanceTrigger>& type);

protected:
    bool ResultForNoTaggedObjectsFound() const override { return false; }
    DistanceNegotiation GetDefaultNegotiationMode() const override { return DistanceNegotiation::Any; }
    bool Compare(float sqrMagnitude, float sqrThreshold) const override { return sqrMagnitude < sqrThreshold; }
};
} // namespace ft
