#pragma once
// Fires while a walking path to the nearest target ends close enough to it. Passes as well when
// that cannot be told (no navigation agent, no target, no path), whichever way it is inverted.
#include "ai/core/BaseTrigger.h"
#include "engine/nav/NavPath.h"

#include <limits>

namespace ft
{
class NavAgent;

class PathReachableTrigger : public BaseTrigger
{
public:
    /// How close the path's end must come to the target, world units. Level data.
    float ureachableThreshold = 0.1f;
    /// Compare the path's end and the target horizontally only. Level data.
    bool ignoreYPosition = true;

    std::string DefaultDisplayName() const override { return "Path Status"; }
    static void Describe(TypeBuilder<PathReachableTrigger>& type);

protected:
    void Init(Novras& fsm) override;
    bool Evaluate(Novras& fsm) override;

private:
    ComponentRef<NavAgent> navMeshAgent;
    /// Target position of the last path request; infinite forces a new request.
    Vec3 previousDestination{std::numeric_limits<float>::infinity()};
    NavPath path;
    /// False until the first request after Init: the path kept before then is stale.
    bool hasPath = false;
};
} // namespace ft
