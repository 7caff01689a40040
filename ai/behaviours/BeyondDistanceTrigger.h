#pragma once
// Fires when targets are strictly farther than `distanceThreshold`: by default when all are (or there are none).
#include "ai/behaviours/DistanceTrigger.h"

namespace ft
{
class BeyondDistanceTrigger : public DistanceTrigger
{
public:
    std::string DefaultDisplayName() const override { return "Beyond Distance"; }
    static void Describe(TypeBuilder<BeyondDistanceTrigger>& type);

protected:
    bool ResultForNoTaggedObjectsFound() const override { return true; }
    DistanceNegotiation GetDefaultNegotiationMode() const override { return DistanceNegotiation::All; }
    bool Compare(float sqrMagnitude, float sqrThreshold) const override { return sqrMagnitude > sqrThreshold; }
};
} // namespace ft
