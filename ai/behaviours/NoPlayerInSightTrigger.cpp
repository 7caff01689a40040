#include "ai/behaviours/NoPlayerInSightTrigger.h"

#include "ai/core/ExplainLog.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
bool NoPlayerInSightTrigger::Evaluate(Novras& fsm)
{
    // The plain sight test: the random edge fall-off would make a player in plain view look lost.
    if (fsm.GetClosestPlayerWithinSight(objectFinder->GetTransforms(), false, nullptr))
    {
        timerStarted = false;
        return false;
    }
    if (timerStarted)
    {
        if (!(Now() > triggerTime))
            return false;
        if (!fsm.searchLastKnownPosition || !fsm.HasLastKnownPosition() || Now() > triggerTime + searchSeconds)
            return true;
        Vec3 offset = fsm.lastKnownPosition() - AgentPosition(fsm);
        offset.y = 0.0f;
        return math::SqrMagnitude(offset) < searchArrival * searchArrival;
    }
    // The first frame without a sighting only starts the wait, even with no wait at all.
    triggerTime = Now() + static_cast<double>(triggerAfterTime);
    timerStarted = true;
    return false;
}

void NoPlayerInSightTrigger::FillReadout(Novras& fsm, TriggerReadout& readout)
{
    (void)fsm;
    readout.Add("unseen", static_cast<float>(Now() - (triggerTime - static_cast<double>(triggerAfterTime))));
    readout.Add("limit", triggerAfterTime);
}

void NoPlayerInSightTrigger::Describe(TypeBuilder<NoPlayerInSightTrigger>& type)
{
    type.Base<BaseTrigger>().Field("triggerAfterTime", &NoPlayerInSightTrigger::triggerAfterTime);
}
} // namespace ft
