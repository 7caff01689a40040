/*
 * Implements the test shared by the distance triggers, leaving three choices to subclasses: the
 * comparison, the default way to combine targets, and the answer when the finder returns no
 * targets. Evaluate gives the verdict, while FillReadout works out its figures separately.
 */
#include "ai/behaviours/DistanceTrigger.h"

#include "ai/core/ExplainLog.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ft
{
DistanceNegotiation DistanceTrigger::GetNegotiationMode() const
{
    return negotiationMode == DistanceNegotiation::Default ? GetDefaultNegotiationMode() : negotiationMode;
}

bool DistanceTrigger::Evaluate(Novras& fsm)
{
    const auto& targets = objectFinder->GetTransforms();
    if (targets.empty())
        return ResultForNoTaggedObjectsFound();
    const Vec3 origin = AgentPosition(fsm);
    const bool all = GetNegotiationMode() == DistanceNegotiation::All;
    // Squares are compared to spare a root per target: threshold 5 becomes 25, which a target at
    // offset (3, 0, 4) equals exactly.
    const float sqrThreshold = distanceThreshold * distanceThreshold;
    bool result = false;
    for (const TransformRef& ref : targets)
    {
        const Transform* target = ref.get();
        // Null targets neither pass nor fail. If no target is live the result stays false, in
        // either mode.
        if (!target)
            continue;
        if (Compare(math::SqrDistance(origin, target->position()), sqrThreshold))
        {
            // Any stops at the first pass. All goes on, and a single failure returns false at
            // once.
            result = true;
            if (!all)
                break;
        }
        else if (all)
            return false;
    }
    return result;
}

void DistanceTrigger::FillReadout(Novras& fsm, TriggerReadout& readout)
{
    const Vec3 origin = AgentPosition(fsm);
    float nearest = std::numeric_limits<float>::infinity();
    for (const TransformRef& ref : objectFinder->GetTransforms())
        if (const Transform* target = ref.get())
            nearest = std::min(nearest, math::SqrDistance(origin, target->position()));
    readout.Add("distance", std::sqrt(nearest));
    readout.Add("threshold", distanceThreshold);
}

void DistanceTrigger::Describe(TypeBuilder<DistanceTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("distanceThreshold", &DistanceTrigger::distanceThreshold)
        .Field("negotiationMode", &DistanceTrigger::negotiationMode);
}
} // namespace ft
