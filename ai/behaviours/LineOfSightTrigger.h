#pragma once
// Fires while the agent sees one of its targets: in range, inside its field of view, past the
// random fall-off towards the edge of the view, and with a clear line from the eye.
#include "ai/core/BaseTrigger.h"

namespace ft
{
class LineOfSightTrigger : public BaseTrigger
{
public:
    /// Eye used instead of the agent's own. Level data.
    TransformRef sightTransformOverride;

    std::string DefaultDisplayName() const override { return "Line Of Sight"; }
    /// The nearest target in range and view: its distance and angle, the fall-off draw against the
    /// value it needed to reach, and what the line from the eye meets first.
    void FillReadout(Novras& fsm, TriggerReadout& readout) override;
    static void Describe(TypeBuilder<LineOfSightTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
