/*
 * Turns movement requests from the controller into two animator parameters. OnStart subscribes to
 * the requests, each request replaces the stored path, and OnUpdate eases the turn value towards
 * the path's corner and derives the forward value from it. Without a controller OnStart leaves
 * early and OnUpdate does nothing.
 */
#include "ai/behaviours/KinemoNavMeshPathScript.h"

#include "ai/core/Novras.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace ft
{
namespace
{
/// Eases a fraction (clamped to 0..1) with 3t² - 2t³.
float SmoothFraction(float t)
{
    // The clamp matters on long frames: beyond 1 the curve falls again, and t = 2 would give -4
    // and throw the eased values away from their target.
    t = math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void KinemoNavMeshPathScript::OnStart()
{
    Novras* fsm = GetComponent<Novras>();
    if (!fsm)
    {
        Log::Warning("KinemoNavMeshPathScript on \"" + gameObject().name +
                     "\": no Novras on the object, so there are no movement requests to steer by");
        return;
    }
    // Drops every listener already registered, so requests go to this component and not also to an
    // earlier mover.
    fsm->externalMove.Clear();
    moveListener = fsm->externalMove.Add(
        [this](Vec3 target, float speed, float turnSpeed) { OnNewDestination(target, speed, turnSpeed); });
    controller = fsm;
    navMeshPath.Clear();
    if (!kinemoAnimator)
        kinemoAnimator = GetComponentInChildren<Animator>();
    kinemoTransform = fsm->aiTransform.get() ? fsm->aiTransform.get() : &fsm->transform();
    started = true;
}

void KinemoNavMeshPathScript::OnDestroy()
{
    // The controller may outlive this component: it must not call into it afterwards.
    if (Novras* fsm = controller.get())
        fsm->externalMove.Remove(moveListener);
}

void KinemoNavMeshPathScript::OnNewDestination(Vec3 targetPoint, float speed, float turnSpeed)
{
    movementSpeed = speed;
    rotationSpeed = turnSpeed;
    const Transform* self = kinemoTransform.get();
    if (!self)
        return;
    NavMeshSystem::Get(scene()).CalculatePath(self->position(), targetPoint, navMeshPath);
}

bool KinemoNavMeshPathScript::SteeringOffset(Vec3& offset)
{
    const Transform* self = kinemoTransform.get();
    const size_t n = navMeshPath.corners.size();
    if (!self || n == 0)
        return false;
    // Corner 0 is where the path began, so the next one is steered to; a path with a single corner
    // offers only that.
    curPoint = n >= 2 ? 1 : 0;
    offset = self->InverseTransformPoint(navMeshPath.corners[static_cast<size_t>(curPoint)]);
    return true;
}

void KinemoNavMeshPathScript::OnUpdate(float dt)
{
    if (!started)
        return;
    // At dt = 0.02 and a rate of 5 the fraction is 0.1, which the curve turns into 0.028: the turn
    // value closes 2.8% of its gap in that frame.
    const float step = SmoothFraction(dt * rotationLerpRate);
    Vec3 offset;
    if (SteeringOffset(offset))
    {
        const Vec3 n = math::Normalized(offset);
        // A corner almost straight ahead asks for no turn, which avoids small corrections. A local
        // direction of (0.6, 0, 0.8) gives a target of 0.6.
        const float target = n.z < 0.99f ? n.x : 0.0f;
        h += (target - h) * step;
        // Uses the eased turn value, so speed changes smoothly with it: h = 0 gives 1, h = 0.5
        // gives 0.6 and a full turn gives 0.2.
        v = 0.2f + 0.8f * (1.0f - std::fabs(h));
    }
    else
    {
        // No way to the destination (or none asked for yet): stand, turning nowhere.
        h += (0.0f - h) * step;
        v += (0.0f - v) * step;
    }
    if (Animator* animator = kinemoAnimator.get())
    {
        animator->SetFloat(speedVariable, v * movementSpeed);
        animator->SetFloat(directionVariable, h * rotationSpeed);
    }
}

void KinemoNavMeshPathScript::Describe(TypeBuilder<KinemoNavMeshPathScript>& type)
{
    type.Field("kinemoAnimator", &KinemoNavMeshPathScript::kinemoAnimator)
        .Field("speedVariable", &KinemoNavMeshPathScript::speedVariable)
        .Field("directionVariable", &KinemoNavMeshPathScript::directionVariable)
        .Field("rotationLerpRate", &KinemoNavMeshPathScript::rotationLerpRate)
        .Field("minDistanceMoveThreshold", &KinemoNavMeshPathScript::minDistanceMoveThreshold);
}
} // namespace ft
