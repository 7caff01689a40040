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
    static void Describe(TypeBuilder<LineOfSightTrigger>& type);

protected:
    bool Evaluate(Novras& fsm) override;
};
} // namespace ft
