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
    static void Describe(TypeBuilder<NoPlayerInSightTrigger>& type);

protected:
    /// Keeps the wait going across state entries.
    void Init(Novras& fsm) override { (void)fsm; }
    bool Evaluate(Novras& fsm) override;

private:
    /// Scene time at which the wait ends.
    double triggerTime = 0.0;
    bool timerStarted = false;
};
} // namespace ft
