/*
 * Picks floor points by casting rays ahead of the agent and has the agent walk to them one after
 * another. Init stores the entry point and a first target; after that Action moves the agent and
 * asks for a new point when the movement check reports it stuck or the target is near. Reason
 * returns true without testing anything.
 */
#include "ai/core/WanderState.h"

#include "ai/core/Novras.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
namespace
{
constexpr float wanderRayLength = 100.0f;
constexpr int attemptsPerReach = 10;
constexpr float reaches[] = {5.0f, 3.0f, 1.0f};
} // namespace

// entryPoint has to be set before NewWanderPoint, which measures candidate points against it when
// no anchorPoint is given.
void WanderState::Init(Novras& fsm)
{
    fsm.PlayAudio();
    movement.previousNoMovementDistance = -1.0f;
    entryPoint = AgentPosition(fsm);
    targetPosition = NewWanderPoint(fsm);
    movement.Schedule(Now());
}

bool WanderState::Reason(Novras& fsm)
{
    (void)fsm;
    return true;
}

void WanderState::Action(Novras& fsm)
{
    fsm.MoveAgent(GetNextMovement(fsm), movementSpeed, rotationSpeed, nullptr);
    if (movement.IsStuck(Now(), AgentPosition(fsm)))
        targetPosition = NewWanderPoint(fsm);
    if (math::SqrDistance(transform().position(), targetPosition) < sqrDistanceToTargetThreshold)
        targetPosition = NewWanderPoint(fsm);
    movement.previousPosition = AgentPosition(fsm);
}

void WanderState::StateEnded(Novras& fsm) { (void)fsm; }

// Tries up to 30 rays, 10 at each reach. If none is accepted, the object's own position becomes
// the target; that counts as reached, so Action soon searches again from the turned heading.
Vec3 WanderState::NewWanderPoint(Novras& fsm)
{
    const Vec3 origin = fsm.GetSightPosition(fsm.sightTransform.get());
    Vec3 point(0.0f);
    for (float reach : reaches)
        for (int attempt = 0; attempt < attemptsPerReach; ++attempt)
            if (TryWanderPoint(origin, reach, point))
                return point;
    TurnAside();
    return transform().position();
}

bool WanderState::TryWanderPoint(const Vec3& origin, float reach, Vec3& point)
{
    const Transform& self = transform();
    const auto sideways = static_cast<float>(Random::Range(-10, 10));
    const Vec3 dir = self.forward() * reach + math::down + self.right() * sideways;
    RaycastHit hit;
    if (!Physics::World(scene()).Raycast(origin, dir, hit, wanderRayLength, Layers::DefaultRaycastLayers))
        return false;
    // Bit test: layer 3 passes a mask of 8, since 8 >> 3 is 1; a mask of 0 rejects every hit.
    if (!hit.collider || !(static_cast<uint32_t>(floorLayers) >> hit.collider->gameObject().layer() & 1u))
        return false;
    const Vec3 anchor = anchorPoint ? anchorPoint->position() : entryPoint;
    if (math::SqrDistance(hit.point, anchor) > maxDistanceFromAnchor * maxDistanceFromAnchor)
    {
        TurnAside();
        return false;
    }
    point = hit.point;
    return true;
}

void WanderState::TurnAside() { transform().Rotate(math::up, 90.0f, Space::Self); }

void WanderState::Describe(TypeBuilder<WanderState>& type)
{
    type.Base<BaseState>()
        .Field("floorLayers", &WanderState::floorLayers)
        .Field("stayCloseToPoint", &WanderState::stayCloseToPoint)
        .Field("anchorPoint", &WanderState::anchorPoint)
        .Field("maxDistanceFromAnchor", &WanderState::maxDistanceFromAnchor);
}
} // namespace ft
