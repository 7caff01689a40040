#pragma once
// The no-player-in-sight test of the stock trigger; when it fires after an attack and leads to a
// seek state, the seek state chases the attack's last known target instead of picking its own.
#include "ai/behaviours/NoPlayerInSightTrigger.h"

namespace ft
{
class CustomNoPlayerInSightTrigger : public NoPlayerInSightTrigger
{
public:
    static void Describe(TypeBuilder<CustomNoPlayerInSightTrigger>& type);

protected:
    void ChangeToTransitionState(Novras& fsm) override;
};
} // namespace ft
