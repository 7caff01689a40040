#include "ai/core/SeekState.h"

#include "ai/core/Novras.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <limits>

namespace ft
{
void SeekState::Init(Novras& fsm)
{
    navMeshAgent = fsm.gameObject().GetComponentInChildren<NavAgent>();
    sqrDistanceToTargetThreshold = GetSquareDistanceThreshold();
    fsm.PlayAudio();
    // Without a navigation agent there is no path to get close along: the flag goes for good.
    getAsCloseAsPossible = getAsCloseAsPossible && navMeshAgent;
    movement.previousNoMovementDistance = -1.0f;
    if (getAsCloseAsPossible)
    {
        const float inf = std::numeric_limits<float>::infinity();
        movement.previousPosition = Vec3(inf, inf, inf);
        navMeshPath.Clear();
    }
    if (Transform* target = seekTarget.get())
        targetPosition = target->position() + EncircleOffset();
    movement.Schedule(Now());
    if (encircleTarget)
    {
        const float a = 2.0f * math::pi * Random::Value();
        encircleOffset = Vec3(std::cos(a), 0.0f, std::sin(a)) * distanceToTargetThreshold;
    }
    standStill.Release();
    holdingGoal = false;
}

bool SeekState::Reason(Novras& fsm)
{
    if (!seekTarget)
    {
        if (!objectFinder)
        {
            fsm.ChangeActiveState(noSeekTargetFoundState.get());
            return fsm.currentState() == this;
        }
        // An empty list leaves the state without a target: it stands and keeps looking.
        if (Transform* nearest = fsm.GetClosestPlayer(objectFinder->GetTransforms()))
        {
            seekTarget = nearest;
            targetPosition = nearest->position() + EncircleOffset();
        }
        return true;
    }
    if (math::SqrDistance(AgentPosition(fsm), targetPosition) < sqrDistanceToTargetThreshold)
    {
        if (destroyTargetWhenReached)
            scene().Destroy(&seekTarget->gameObject());
        fsm.ChangeActiveState(seekTargetReachedState.get());
        return false;
    }
    return true;
}

Vec3 SeekState::GetNextMovement(Novras& fsm)
{
    Transform* target = seekTarget.get();
    if (!target)
        return AgentPosition(fsm);
    if (!getAsCloseAsPossible)
        return target->position() + EncircleOffset();
    NavMeshSystem& navigation = NavMeshSystem::Get(scene());
    if (navMeshPath.status == NavPath::Invalid || navMeshPath.corners.empty())
    {
        // A failed search is retried at most once per interval of real time.
        const double realTime = Clock().unscaledTime;
        if (realTime > nextCheck)
        {
            navigation.CalculatePath(AgentPosition(fsm), target->position(), navMeshPath);
            nextCheck = realTime + checkInterval;
        }
        return target->position();
    }
    // The reachable point closest to the target as of the previous search.
    const Vec3 lastCorner = navMeshPath.corners.back();
    navigation.CalculatePath(AgentPosition(fsm), target->position(), navMeshPath);
    return lastCorner;
}

void SeekState::Action(Novras& fsm)
{
    if (seekTarget)
    {
        standStill.Release();
        // Without getAsCloseAsPossible the offset is already in the movement: it counts twice, so
        // an encircling agent stands off at twice the arrival distance.
        Vec3 goal = GetNextMovement(fsm) + EncircleOffset();
        // Out of sight, a searching agent makes for where it last saw the target, not where it is.
        if (fsm.searchLastKnownPosition && fsm.HasLastKnownPosition() && !fsm.SawTargetJustNow())
            goal = fsm.lastKnownPosition();
        targetPosition = goal;
        // Half a millisecond of slack: a period of whole frames is not lost to the clock's rounding.
        if (repathInterval > 0.0f && (!holdingGoal || Now() - heldSince >= repathInterval - 5e-4))
        {
            heldGoal = goal;
            heldSince = Now();
            holdingGoal = true;
        }
        fsm.MoveAgent(repathInterval > 0.0f ? heldGoal : goal, movementSpeed, rotationSpeed, nullptr);
        if (movement.IsStuck(Now(), AgentPosition(fsm)))
            fsm.ChangeActiveState(noMovementState.get());
    }
    else
        standStill.Hold(fsm, rotationSpeed);
    movement.previousPosition = AgentPosition(fsm);
}

void SeekState::StateEnded(Novras& fsm)
{
    (void)fsm;
    if (!specifySeekTarget)
        seekTarget = nullptr;
}

void SeekState::Describe(TypeBuilder<SeekState>& type)
{
    type.Base<BaseState>()
        .Field("specifySeekTarget", &SeekState::specifySeekTarget)
        .Field("seekTarget", &SeekState::seekTarget)
        .Field("seekTargetReachedState", &SeekState::seekTargetReachedState)
        .Field("noSeekTargetFoundState", &SeekState::noSeekTargetFoundState)
        .Field("distanceToTargetThreshold", &SeekState::distanceToTargetThreshold)
        .Field("encircleTarget", &SeekState::encircleTarget)
        .Field("destroyTargetWhenReached", &SeekState::destroyTargetWhenReached)
        .Field("getAsCloseAsPossible", &SeekState::getAsCloseAsPossible)
        .Field("noMovementState", &SeekState::noMovementState)
        .Field("repathInterval", &SeekState::repathInterval);
}
} // namespace ft
