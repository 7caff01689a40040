#pragma once
// Fires once its wait has run out: `duration` seconds give or take a random `plusOrMinusDuration`,
// started again as `timerResetMode` says.
#include "ai/behaviours/ResetMode.h"
#include "ai/core/BaseTrigger.h"

namespace ft
{
class TimerTrigger : public BaseTrigger
{
public:
    /// Base wait, seconds. Level data.
    float duration = 1.0f;
    /// Random spread of the wait either way, seconds. Level data.
    float plusOrMinusDuration = 0.0f;
    /// When the wait starts again. Level data.
    ResetMode timerResetMode = ResetMode::OnStateEnter;

    std::string DefaultDisplayName() const override { return "Timer"; }

    /// Starts a new wait from now, spread around `duration` (most often near it).
    void ResetTimer();
    void ResetTimer(double currentTime, float waitDuration)
    {
        timerStart = currentTime;
        timerExpiration = currentTime + waitDuration;
    }
    bool DidTimeExpire(double currentTime) const { return timerExpiration < currentTime; }

    /// Arms the timer and nothing else: the trigger base's creation step is not wanted here.
    void OnCreate() override { ResetTimer(); }
    /// Time since the wait started, and the wait it drew.
    void FillReadout(Novras& fsm, TriggerReadout& readout) override;
    static void Describe(TypeBuilder<TimerTrigger>& type);

protected:
    void Init(Novras& fsm) override;
    bool Evaluate(Novras& fsm) override;
    void OnTriggered() override;

private:
    /// Scene time at which the wait ends.
    double timerExpiration = 0.0;
    double timerStart = 0.0;
};
} // namespace ft
