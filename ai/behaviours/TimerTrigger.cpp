/*
 * Fires once the scene time has passed an expiry drawn in advance. OnCreate arms the timer in
 * every mode; after that, Init rearms it under OnStateEnter and OnTriggered under WhenTriggered,
 * while Never leaves the first expiry in place.
 */
#include "ai/behaviours/TimerTrigger.h"

#include "ai/core/ExplainLog.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void TimerTrigger::ResetTimer()
{
    // The difference of two draws: waits near `duration` are the most likely.
    const float r1 = Random::Value();
    const float r2 = Random::Value();
    // With a duration of 5, a spread of 2 and draws of 0.75 and 0.25, the wait is 5 + 1.5 - 0.5 =
    // 6 seconds.
    ResetTimer(Now(), duration + (r1 * plusOrMinusDuration - r2 * plusOrMinusDuration));
}

void TimerTrigger::Init(Novras& fsm)
{
    (void)fsm;
    // In the other modes a wait already running carries on across state entries.
    if (timerResetMode == ResetMode::OnStateEnter)
        ResetTimer();
}

bool TimerTrigger::Evaluate(Novras& fsm)
{
    (void)fsm;
    return DidTimeExpire(Now());
}

void TimerTrigger::OnTriggered()
{
    if (timerResetMode == ResetMode::WhenTriggered)
        ResetTimer();
}

void TimerTrigger::FillReadout(Novras& fsm, TriggerReadout& readout)
{
    (void)fsm;
    readout.Add("elapsed", static_cast<float>(Now() - timerStart));
    readout.Add("limit", static_cast<float>(timerExpiration - timerStart));
}

void TimerTrigger::Describe(TypeBuilder<TimerTrigger>& type)
{
    type.Base<BaseTrigger>()
        .Field("duration", &TimerTrigger::duration)
        .Field("plusOrMinusDuration", &TimerTrigger::plusOrMinusDuration)
        .Field("timerResetMode", &TimerTrigger::timerResetMode);
}
} // namespace ft
