#pragma once
// Fires once the agent has seen none of its targets for `triggerAfterTime` seconds. Only a
// sighting restarts the wait: entering the state again does not.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class NoPlayerInSightTrigger : public BaseTrigger
{
public:
    /// How long no target must be seen, seconds. Level data.
    float triggerAfterTime = 0.0f;

    std::string DefaultDisplayName() const override { return "No Player In Sight"; }
    /// How long no target has been seen, and the wait.
    void FillReadout(Novras& fsm, TriggerReadout& readout) override;
    static void Describe(TypeBuilder<NoPlayerInSightTrigger>& type);

protected:
    /// Keeps the wait going across state entries.
    void Init(Novras& fsm) override { (void)fsm; }
    bool Evaluate(Novras& fsm) override;

private:
    /// Scene time at which the wait ends.
    double triggerTime = 0.0;
    bool timerStarted = false;
    /// With the agent's searchLastKnownPosition: seconds past the wait after which it gives up even
    /// without reaching the place (it may be out of reach).
    static constexpr double searchSeconds = 10.0;
    /// Arrival distance at the last known position, metres.
    static constexpr float searchArrival = 1.0f;
};
} // namespace ft
