/*
 * Samples movement to find stuck agents, holds an agent on a noted spot, and picks the transform
 * that stands for it.
 */
#include "ai/core/MovementSupport.h"

#include "ai/core/Novras.h"
#include "engine/scene/Transform.h"

namespace ft
{
bool MovementCheck::IsStuck(double now, const Vec3& position)
{
    if (!(now > nextCheckHasMovement))
        return false;
    Schedule(now);
    const float d = math::SqrDistance(previousPosition, position);
    if (d >= minSqrMovement)
        return false;
    // A first still sample of 0 is above the initial -1, so it is only stored; another 0 one
    // period later is not above it and counts as stuck.
    if (d <= previousNoMovementDistance)
        return true;
    previousNoMovementDistance = d;
    return false;
}

void StandStill::Hold(Novras& fsm, float rotationSpeed)
{
    if (!holding)
    {
        point = AgentPosition(fsm);
        holding = true;
    }
    fsm.MoveAgent(point, 0.0f, rotationSpeed, nullptr);
}

Transform& AgentTransform(const Novras& fsm)
{
    Transform* t = fsm.aiTransform.get();
    return t ? *t : fsm.transform();
}

Vec3 AgentPosition(const Novras& fsm) { return AgentTransform(fsm).position(); }
} // namespace ft
