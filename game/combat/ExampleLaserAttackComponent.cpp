/*
 * Fires an instant laser: LaserAttack checks the target, sets the beam's two ends, starts ShowBeam
 * and then applies the damage. The shots share one line renderer and one beamHideTime, so a new
 * shot moves the beam and extends its time instead of adding a second beam.
 */
#include "game/combat/ExampleLaserAttackComponent.h"

#include "ai/behaviours/AttackData.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/AttackRolls.h"

namespace ft
{
void ExampleLaserAttackComponent::Describe(TypeBuilder<ExampleLaserAttackComponent>& type)
{
    type.Field("shootPoint", &ExampleLaserAttackComponent::shootPoint)
        .Handler("LaserAttack", &ExampleLaserAttackComponent::LaserAttack);
}

void ExampleLaserAttackComponent::OnCreate() { laserLine = GetComponent<LineRenderer>(); }

void ExampleLaserAttackComponent::LaserAttack(AttackData attackData)
{
    if (!HasAttackTarget(attackData))
        return;
    Transform& target = *attackData.target;
    Novras* targetAgent = target.gameObject().GetComponent<Novras>();
    LineRenderer* line = laserLine.get();
    Transform* from = shootPoint.get();
    // Returning here also skips the damage: a shot that cannot be drawn does not hurt.
    if (!line || !from)
    {
        Log::Error("LaserAttack on '" + gameObject().Path() + "': " + (line ? "no shootPoint" : "no LineRenderer") +
                   " to draw the beam with");
        return;
    }
    // World points taken now: the beam does not follow the target afterwards.
    line->useWorldSpace = true;
    line->SetPositions({from->position(), target.position()});
    // Set before the routine starts, because its loop tests this time. A shot at 5.00 s hides at
    // 5.10; another at 5.06 moves that to 5.16 for the routine already running.
    beamHideTime = scene().time().time + static_cast<double>(beamDuration);
    StartRoutine(ShowBeam());
    if (targetAgent)
        targetAgent->Damage(attackData.damage());
}

Routine ExampleLaserAttackComponent::ShowBeam()
{
    if (beamVisible)
        co_return;
    beamVisible = true;
    if (LineRenderer* line = laserLine.get())
        line->startColor = line->endColor = Color::Red();
    while (scene().time().time < beamHideTime)
        co_await NextFrame{};
    // Fetched again, as the renderer may have gone during the frames waited.
    if (LineRenderer* line = laserLine.get())
    {
        line->startColor = line->endColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
        line->SetPositionCount(0);
    }
    beamVisible = false;
}
} // namespace ft
