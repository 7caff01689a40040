/*
 * Walks an agent along an ordered list of points and hands over to another state when a one-way
 * route is finished. Entry through Init settles the route first, then the index to resume at, then
 * the facing target. While the state runs, Reason watches for the end of a Once route, and Action
 * moves the agent to whatever GetNextMovement returns, which also advances the index on arrival.
 * These steps share the point list, the current index and the walking direction; the index may lie
 * outside the list, so code that reads a point checks it first.
 */
#include "ai/core/PatrolState.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cstring>
#include <limits>
#include <utility>

namespace ft
{
namespace
{
// Depth first, each parent before its children; `parent` itself is not added. An inactive child
// cuts off its whole branch.
void CollectActiveDescendants(const Transform& parent, PooledVector<TransformRef>& out)
{
    for (Transform* child : parent.children())
    {
        if (!child->gameObject().activeInHierarchy())
            continue;
        out.emplace_back(child);
        CollectActiveDescendants(*child, out);
    }
}

/// Names compared the way the player's locale orders text.
bool NameBefore(const Transform& a, const Transform& b)
{
    // Names compare as text, digit by digit: in the "C" locale "P10" comes before "P2", so
    // numbered points need leading zeros to be walked in numeric order.
    return std::strcoll(a.gameObject().name.c_str(), b.gameObject().name.c_str()) < 0;
}
} // namespace

void PatrolState::OnCreate()
{
    BaseState::OnCreate();
    previousPosition = transform().position();
    if (isEnabled && patrolPointsGroup)
        BuildRoute();
}

// Leaves the index and direction alone, so callers follow it with ResetPatrol or ResumeRoute. The
// sort is not stable: B1, B2, A with equal B names becomes A, B2, B1, and another algorithm could
// change the walking order of existing routes.
void PatrolState::BuildRoute()
{
    patrolPoints.clear();
    if (Transform* group = patrolPointsGroup.get())
        CollectActiveDescendants(*group, patrolPoints);
    // An exchange sort, so points with equal names keep the order this sort gives them.
    for (size_t i = 0; i < patrolPoints.size(); ++i)
        for (size_t j = i + 1; j < patrolPoints.size(); ++j)
            if (NameBefore(*patrolPoints[j], *patrolPoints[i]))
                std::swap(patrolPoints[i], patrolPoints[j]);
    routeCleared = false;
    warnedUnusableRoute = false;
}

void PatrolState::SetPatrolPoints(Transform* group)
{
    if (!group)
    {
        // The group reference is kept, so the next Init rebuilds the route from it; without a
        // group, Init falls back to the agent's own position.
        patrolPoints.clear();
        routeCleared = true;
        return;
    }
    patrolPointsGroup = group;
    BuildRoute();
    ResetPatrol();
}

// A list that is too short leaves the present route untouched. An accepted one survives re-entry
// even when a group is set, because Init rebuilds from the group only while `routeCleared` is set.
void PatrolState::SetPatrolPoints(const std::vector<TransformRef>& newPatrolPoints)
{
    if (newPatrolPoints.size() < 2)
    {
        Log::Error("In order to set patrol points, the array must contain at least two points");
        return;
    }
    patrolPoints.assign(newPatrolPoints.begin(), newPatrolPoints.end());
    routeCleared = false;
    warnedUnusableRoute = false;
    ResetPatrol();
}

void PatrolState::ResetPatrol()
{
    // Starting at -1 lets the advance land on point 0. In Random mode 0 is then the index being
    // avoided, so a route of four points starts at 1, 2 or 3.
    currentPatrolPoint = -1;
    patrolDirection = 1;
    AdvancePatrolPoint();
}

Transform* PatrolState::GetCurrentPatrolTarget() const
{
    if (currentPatrolPoint < 0 || currentPatrolPoint >= RouteLength())
        return nullptr;
    return patrolPoints[static_cast<size_t>(currentPatrolPoint)].get();
}

// Both distances are squared, and the comparison is strict. With accurate cornering, a look-ahead
// of 1 unit and the point straight ahead, 0.3 units away counts as reached (0.09 < 0.49), while 2
// units away does not (4 > 1), however large the threshold.
bool PatrolState::CheckIfWithinThreshold(const Vec3& currentPosition, const Vec3& destination,
                                         float sqrDistanceThreshold)
{
    const float d = math::SqrDistance(currentPosition, destination);
    if (!(d < sqrDistanceThreshold))
        return false;
    if (!useAccurateCornering)
        return true;
    // At its closest approach: a few more frames of walking on would take it farther away.
    const Vec3 ahead = currentPosition + transform().forward() * (Clock().deltaTime * movementSpeed *
                                                                  static_cast<float>(corneringError));
    return d < math::SqrDistance(ahead, destination);
}

void PatrolState::AdvancePatrolPoint()
{
    currentPatrolPoint += patrolDirection;
    const int length = RouteLength();
    switch (patrolMode)
    {
    case PatrolMode::Loop:
        // The length test also avoids a modulo by zero on an empty route.
        currentPatrolPoint = length > 0 ? currentPatrolPoint % length : 0;
        break;
    case PatrolMode::PingPong:
        if (patrolDirection > 0 && currentPatrolPoint >= length)
        {
            // The last point is targeted once more, reached at once, and the walk turns back.
            currentPatrolPoint = length - 1;
            patrolDirection = -1;
        }
        else if (patrolDirection < 0 && currentPatrolPoint <= 0)
        {
            // The near end turns as soon as it becomes the target, so it is not repeated as the
            // far end is: three points run 0, 1, 2, 2, 1, 0, 1.
            currentPatrolPoint = 0;
            patrolDirection = 1;
        }
        break;
    case PatrolMode::Random:
        if (length >= 2)
        {
            // The draw repeats until it differs from the stepped index. It needs two points: with
            // one, a stepped index of 0 would reject the only possible pick forever.
            const int computed = currentPatrolPoint;
            int pick = computed;
            while (pick == computed)
                pick = Random::Range(0, length);
            currentPatrolPoint = pick;
        }
        break;
    case PatrolMode::Once:
        break; // the index may reach the route's length: Reason then ends the patrol
    }
}

void PatrolState::Init(Novras& fsm)
{
    Transform& agent = AgentTransform(fsm);
    if (patrolPointsGroup && routeCleared)
        BuildRoute();
    else if (!patrolPointsGroup && (routeCleared || patrolPoints.empty()))
    {
        Log::Warning("The variable 'patrolPointsGroup' is unassigned for the 'Patrol' state on " +
                     fsm.gameObject().name);
        // Two entries rather than one, since a random route of one point counts as unusable. Both
        // are the agent itself, so it has nowhere to go.
        patrolPoints.assign(2, TransformRef(&agent));
        routeCleared = false;
    }
    if (!rotationHelper)
    {
        // The agent's other patrols face the same point: one helper serves them all.
        for (Transform* child : agent.children())
            if (child->gameObject().name == "RotationHelper" && child->localPosition() == Vec3(0.0f, 0.0f, 1.0f))
                rotationHelper = child;
    }
    if (!rotationHelper)
    {
        GameObject& helper = scene().CreateObject("RotationHelper", &agent);
        // Must match the position tested in the search above, or later patrols would not find this
        // helper and would each add another.
        helper.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 1.0f));
        rotationHelper = &helper.transform();
    }
    // Needs the finished route, because the nearest-point modes read its points and length.
    ResumeRoute(fsm);
    standStill.Release();
    fsm.RotateAgent(rotationHelper.get(), rotationSpeed);
    fsm.PlayAudio();
}

void PatrolState::ResumeRoute(Novras& fsm)
{
    const int length = RouteLength();
    switch (continuePatrolMode)
    {
    case ContinuePatrolMode::Reset:
        currentPatrolPoint = 0;
        patrolDirection = 1;
        break;
    case ContinuePatrolMode::ContinuePrevious:
        break;
    case ContinuePatrolMode::NearestNode:
    case ContinuePatrolMode::NearestNextNode:
    {
        if (length == 0)
            break;
        const Vec3 from = AgentPosition(fsm);
        int best = 0;
        float bestD = std::numeric_limits<float>::infinity();
        for (int i = 0; i < length; ++i)
        {
            const Transform* point = patrolPoints[static_cast<size_t>(i)].get();
            if (!point)
                continue;
            const Vec3 at = point->position();
            // The reached test is the comparison, so accurate cornering also applies here.
            if (CheckIfWithinThreshold(from, at, bestD))
            {
                best = i;
                bestD = math::SqrDistance(from, at);
            }
        }
        // With four points and the last one nearest, the next node wraps from 3 to 0. If no point
        // passes the test, `best` is still 0.
        currentPatrolPoint = continuePatrolMode == ContinuePatrolMode::NearestNode ? best : (best + 1) % length;
        break;
    }
    case ContinuePatrolMode::Random:
        currentPatrolPoint = Random::Range(0, length);
        break;
    }
}

// Logs once per route; the flag is cleared when a route is built or assigned.
bool PatrolState::WarnUnusableRoute(Novras& fsm)
{
    const int length = RouteLength();
    if (!warnedUnusableRoute)
        Log::Warning("Patrol state on '" + fsm.gameObject().name + "' has " +
                     (length == 0 ? std::string("an empty route") : std::string("a random route of one point")) +
                     "; the agent stands still");
    warnedUnusableRoute = true;
    return false;
}

bool PatrolState::Reason(Novras& fsm)
{
    if (!RouteUsable(fsm))
        return true;
    if (patrolMode == PatrolMode::Once && currentPatrolPoint >= RouteLength())
    {
        // Reset before the switch: if the controller refuses the new state (none set, or cooling
        // down), the patrol walks the route again from its first point.
        currentPatrolPoint = 0;
        fsm.ChangeActiveState(patrolEndedState.get());
        return false;
    }
    return true;
}

Vec3 PatrolState::PointPosition(const Transform& point)
{
    // The copy holds one point. The address alone does not prove it is still the same object in
    // the same place, so the change counter and handle epoch must match too.
    if (pointCopy.point != &point || pointCopy.watchedChanges != Transform::WatchedChanges() ||
        pointCopy.handleEpoch != HandleTable::Epoch())
    {
        point.Watch();
        pointCopy = {&point, Transform::WatchedChanges(), HandleTable::Epoch(), point.position()};
    }
    return pointCopy.position;
}

// On arrival the index advances but the old point is still returned; the new target takes effect
// on the next call. Returning the agent's own position means staying put for this call.
Vec3 PatrolState::GetNextMovement(Novras& fsm)
{
    const Vec3 from = AgentPosition(fsm);
    const int length = RouteLength();
    if (length == 0)
        return from;
    if (currentPatrolPoint < 0 || currentPatrolPoint >= length)
    {
        // A route replaced behind the state's back, or a Once route just done: start it again.
        if (patrolMode == PatrolMode::Once && currentPatrolPoint >= length)
            return from;
        // Reached, for example, when ContinuePrevious resumes at index 5 on a route rebuilt with
        // three points.
        currentPatrolPoint = 0;
    }
    const Transform* point = patrolPoints[static_cast<size_t>(currentPatrolPoint)].get();
    if (!point)
    {
        // A destroyed point is passed over.
        AdvancePatrolPoint();
        return from;
    }
    const Vec3 dest = PointPosition(*point);
    if (CheckIfWithinThreshold(from, dest, GetSquarePointDistanceThreshold(pointDistanceThreshold)))
    {
        ++pointsReached;
        AdvancePatrolPoint();
    }
    return dest;
}

void PatrolState::Action(Novras& fsm)
{
    if (!RouteUsable(fsm))
    {
        standStill.Hold(fsm, rotationSpeed);
        return;
    }
    fsm.MoveAgent(GetNextMovement(fsm), movementSpeed, rotationSpeed, nullptr);
}

void PatrolState::StateEnded(Novras& fsm) { (void)fsm; }

// Registers the route settings only; progress such as the current index and direction is left out.
void PatrolState::Describe(TypeBuilder<PatrolState>& type)
{
    type.Base<BaseState>()
        .Field("patrolPointsGroup", &PatrolState::patrolPointsGroup)
        .Field("patrolPoints", &PatrolState::patrolPoints)
        .Field("pointDistanceThreshold", &PatrolState::pointDistanceThreshold)
        .Field("useAccurateCornering", &PatrolState::useAccurateCornering)
        .Field("corneringError", &PatrolState::corneringError)
        .Field("patrolMode", &PatrolState::patrolMode)
        .Field("continuePatrolMode", &PatrolState::continuePatrolMode)
        .Field("patrolEndedState", &PatrolState::patrolEndedState);
}
} // namespace ft
