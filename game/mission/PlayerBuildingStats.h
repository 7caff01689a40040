#pragma once
// The health of a building that enemies attack; at zero it shakes, sinks and is removed.
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace ft
{
/// A building's health points and its collapse.
class PlayerBuildingStats : public Component
{
public:
    /// Current health points. Level data.
    float health = 100.0f;

    /// Shakes of the collapse (each: right, back, then a step down), one frame per move.
    static constexpr int collapseShakes = 100;
    static constexpr float shakeDistance = 0.2f;
    static constexpr float sinkPerShake = 0.03f;

    /// The "Damage" message: logs the hit, then subtracts it.
    void Damage(float damage);
    /// Health goes down by `amount`; at 0 or below it is set to 0 and the building collapses.
    void SubtractHealth(float amount);

    static void Describe(TypeBuilder<PlayerBuildingStats>& type);

private:
    Routine Collapse();
};
} // namespace ft
