#pragma once
// The agent's laser for the attack state's `LaserAttack` message: an instant hit on a target agent,
// drawn as a short red beam on the line renderer of the same object.
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace ft
{
struct AttackData;
class LineRenderer;

class ExampleLaserAttackComponent : public Component
{
public:
    /// Where the beam starts. Level data.
    TransformRef shootPoint;

    void OnCreate() override;
    /// Draws the beam to the target and hurts it when it is an agent.
    void LaserAttack(AttackData attackData);

    static void Describe(TypeBuilder<ExampleLaserAttackComponent>& type);

private:
    /// Keeps the beam lit until `beamHideTime`; a second call while one runs ends at once.
    Routine ShowBeam();

    ComponentRef<LineRenderer> laserLine;
    /// Game time at which the beam goes out.
    double beamHideTime = 0.0;
    /// Seconds a beam shows after the last shot.
    float beamDuration = 0.1f;
    bool beamVisible = false;
};
} // namespace ft
