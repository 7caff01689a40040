#include "ai/behaviours/NoPlayerInSightTrigger.h"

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
        return Now() > triggerTime;
    // The first frame without a sighting only starts the wait, even with no wait at all.
    triggerTime = Now() + static_cast<double>(triggerAfterTime);
    timerStarted = true;
    return false;
}

void NoPlayerInSightTrigger::Describe(TypeBuilder<NoPlayerInSightTrigger>& type)
{
    type.Base<BaseTrigger>().Field("triggerAfterTime", &NoPlayerInSightTrigger::triggerAfterTime);
}
} // namespace ft
