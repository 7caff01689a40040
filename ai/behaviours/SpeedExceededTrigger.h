#pragma once
// Fires when a target within `maxDistanceFromAI` of the trigger moves faster than `speedThreshold`:
// its straight-line displacement since the last evaluation that did not fire, over the time since
// then. Can aim a seek state at that target.
#include "ai/behaviours/TriggerSupport.h"
#include "ai/core/BaseTrigger.h"

#include <utility>
#include <vector>

namespace ft
{
class SeekState;

class SpeedExceededTrigger : public BaseTrigger
{
public:
    /// Units per second a target must exceed. Level data.
    float speedThreshold = 1.0f;
    /// Only targets closer to the trigger's object count, world units. Level data.
    float maxDistanceFromAI = 10.0f;
    /// Aim `seekState` at the fast target. Level data.
    bool setTransformAsSeekTarget = false;
    /// The seek state to aim. Level data.
    ComponentRef<SeekState> seekState;

    std::string DefaultDisplayName() const override { return "Speed Exceeded"; }

    /// True, with `target` set, for the first target (in finder order) that moved too fast since
    /// the last check; every other target's position is recorded for the next check.
    bool SpeedExceededForTarget(Transform*& target, double time);

    static void Describe(TypeBuilder<SpeedExceededTrigger>& type);

protected:
    void Init(Novras& fsm) override;
    bool Evaluate(Novras& fsm) override;

private:
    /// Each target's position at its last recording. Few targets: a list searched in order.
    std::vector<std::pair<TransformRef, Vec3>> transformPreviousPositions;
    /// Scene time of the last evaluation that did not fire.
    double previousCheckTime = 0.0;
    LevelDataWarning noSeekStateWarning;
};
} // namespace ft
