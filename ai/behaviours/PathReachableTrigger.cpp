#include "ai/behaviours/PathReachableTrigger.h"

#include "ai/core/Novras.h"
#include "engine/nav/NavAgent.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ft
{
namespace
{
// Positions closer than this are the same destination: no new path for a target that stands still.
constexpr float sameDestinationSqr = 1e-5f * 1e-5f;
} // namespace

void PathReachableTrigger::Init(Novras& fsm)
{
    if (!navMeshAgent)
        navMeshAgent = fsm.GetComponent<NavAgent>();
    path.Clear();
    hasPath = false;
    previousDestination = Vec3(std::numeric_limits<float>::infinity());
}

bool PathReachableTrigger::Evaluate(Novras& fsm)
{
    // What cannot be told passes after the base's inversion, whichever way the designer set it.
    const bool undecided = !invertResult;
    const NavAgent* agent = navMeshAgent.get();
    if (!agent)
        return undecided;
    const Transform* target = fsm.GetClosestPlayer(objectFinder->GetTransforms());
    if (!target)
        return undecided;

    Vec3 p = target->position();
    if (!hasPath || !(math::SqrDistance(p, previousDestination) < sameDestinationSqr))
    {
        previousDestination = p;
        agent->CalculatePath(p, path);
        hasPath = true;
    }
    if (path.status == NavPath::Invalid || path.corners.empty())
        return undecided;
    Vec3 end = path.corners.back();
    if (ignoreYPosition)
    {
        end.y = 0.0f;
        p.y = 0.0f;
    }
    return math::SqrDistance(end, p) < ureachableThreshold * ureachableThreshold;
}

void PathReachableTrigger::Describe(TypeBuilder<PathReachableTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("ureachableThreshold", &PathReachableTrigger::ureachableThreshold)
        .Field("ignoreYPosition", &PathReachableTrigger::ignoreYPosition);
}
} // namespace ft
