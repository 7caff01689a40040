/*
 * Detects fast targets by comparing their positions between evaluations. Init empties the records
 * and sets the clock; Evaluate then has SpeedExceededForTarget compare the finder's targets with
 * their recorded positions. A check that finds nobody moves the clock on, while one that fires
 * leaves both the clock and the fast target's record as they were. A target needs an earlier
 * record before it can fire.
 */
#include "ai/behaviours/SpeedExceededTrigger.h"

#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace ft
{
void SpeedExceededTrigger::Init(Novras& fsm)
{
    (void)fsm;
    // Old positions must go together with the old time, or movement from before this entry would
    // be measured against the new clock.
    transformPreviousPositions.clear();
    previousCheckTime = Now();
}

bool SpeedExceededTrigger::Evaluate(Novras& fsm)
{
    // Checked before any measuring, because the seek state is dereferenced below once a target is
    // found.
    if (setTransformAsSeekTarget && !seekState)
    {
        return noSeekStateWarning.NeverFire(fsm, *this, "seekState",
                                            "is not set while setTransformAsSeekTarget is on");
    }
    const double now = Now();
    Transform* target = nullptr;
    if (SpeedExceededForTarget(target, now))
    {
        // The next check measures from the same time again, over the positions it kept.
        if (setTransformAsSeekTarget)
            AimSeekState(*seekState, *target);
        return true;
    }
    previousCheckTime = now;
    return false;
}

bool SpeedExceededTrigger::SpeedExceededForTarget(Transform*& target, double time)
{
    target = nullptr;
    const auto dt = static_cast<float>(time - previousCheckTime);
    const Vec3 here = transform().position();
    const float maxSqr = maxDistanceFromAI * maxDistanceFromAI;
    // The distance allowed in this interval, squared: a threshold of 2 over 0.5 seconds allows 1
    // unit, so the limit is 2² × 0.5² = 1.
    const float sqrThresholdTimesDt = speedThreshold * speedThreshold * dt * dt;
    // Drop the records of targets that are gone, so the list does not grow over a long stay.
    std::erase_if(transformPreviousPositions, [](const auto& entry) { return !entry.first; });
    for (const TransformRef& ref : objectFinder->GetTransforms())
    {
        Transform* candidate = ref.get();
        if (!candidate)
            continue;
        const Vec3 p = candidate->position();
        auto entry = std::find_if(transformPreviousPositions.begin(), transformPreviousPositions.end(),
                                  [&](const auto& e) { return e.first.get() == candidate; });
        if (entry == transformPreviousPositions.end())
        {
            // There is nothing to compare with yet, so a new target is only recorded.
            transformPreviousPositions.emplace_back(candidate, p);
            continue;
        }
        // Squared speeds, without a division: |moved|² / dt² > threshold².
        if (math::SqrDistance(p, here) < maxSqr && math::SqrDistance(p, entry->second) > sqrThresholdTimesDt)
        {
            target = candidate;
            return true;
        }
        // Targets out of range are recorded too, so one that comes into range is measured from its
        // last check and not from an old position.
        entry->second = p;
    }
    return false;
}

void SpeedExceededTrigger::Describe(TypeBuilder<SpeedExceededTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("speedThreshold", &SpeedExceededTrigger::speedThreshold)
        .Field("maxDistanceFromAI", &SpeedExceededTrigger::maxDistanceFromAI)
        .Field("setTransformAsSeekTarget", &SpeedExceededTrigger::setTransformAsSeekTarget)
        .Field("seekState", &SpeedExceededTrigger::seekState);
}
} // namespace ft
