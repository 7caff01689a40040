#include "ai/behaviours/FlightNavigator.h"

#include "ai/core/Novras.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ft
{
void FlightNavigator::Describe(TypeBuilder<FlightNavigator>& type)
{
    type.Field("navigation", &FlightNavigator::navigation)
        .Field("ai", &FlightNavigator::ai)
        .Field("speed", &FlightNavigator::speed)
        .Field("rotationSpeed", &FlightNavigator::rotationSpeed)
        .Field("center", &FlightNavigator::center)
        .Field("height", &FlightNavigator::height)
        .Field("radius", &FlightNavigator::radius)
        .Field("axis", &FlightNavigator::axis)
        .Field("stoppingDistance", &FlightNavigator::stoppingDistance)
        .Field("flying", &FlightNavigator::flying)
        .Field("maxFailureCount", &FlightNavigator::maxFailureCount);
}

double FlightNavigator::Now() const { return scene().time().time; }

void FlightNavigator::OnCreate()
{
    checkTransform = &scene().CreateObject("CheckTransform").transform();
    previousDestination = transform().position();
    if (!ai)
        ai = GetComponent<Novras>();
    if (!navigation)
        navigation = scene().FindObjectOfType<FlightNavigation>();
    gotPath = [this](const std::vector<Vec3>& newPath) { OnGotPath(newPath); };
    gotPathFailed = [this](const Vec3& attempted) { OnGotPathFailed(attempted); };
    if (ai && navigation)
        externalMoveId = ai->externalMove.Add([this](Vec3 point, float targetSpeed, float turnSpeed) {
            OnPathChanged(point, targetSpeed, turnSpeed);
        });
}

void FlightNavigator::OnDestroy()
{
    // The agent may outlive this component: it must not call into a destroyed navigator.
    if (Novras* agent = ai.get(); agent && externalMoveId >= 0)
        agent->externalMove.Remove(externalMoveId);
    externalMoveId = -1;
}

// --- Path requests -------------------------------------------------------------------------------

void FlightNavigator::OnPathChanged(const Vec3& targetPosition, float targetSpeed, float turnSpeed)
{
    speed = targetSpeed;
    rotationSpeed = turnSpeed;
    SetDestination(targetPosition);
}

void FlightNavigator::SetDestination(const Vec3& targetPosition)
{
    // The controller repeats its request every frame: only a real change costs a path.
    if (!(math::SqrDistance(targetPosition, previousDestination) > math::epsilon))
        return;
    previousDestination = targetPosition;
    if (requesting)
    {
        requestAgain = true;
        return;
    }
    FlightNavigation* service = navigation.get();
    if (!service)
        return;
    requesting = true;
    do
    {
        requestAgain = false;
        // Anything still waiting for next frame was for an older request.
        retryNextFrame = false;
        service->GetPath(transform().position(), previousDestination, gotPath, gotPathFailed);
    } while (requestAgain && navigation);
    requesting = false;
}

void FlightNavigator::OnGotPath(const std::vector<Vec3>& newPath)
{
    if (CheckPath(newPath))
    {
        SetPath(newPath);
        return;
    }
    ++failureCount;
    GetNewPath(previousDestination);
}

void FlightNavigator::SetPath(const std::vector<Vec3>& newPath)
{
    path.assign(newPath.begin(), newPath.end());
    GetRotationPath(newPath, rotationTargetPoints);
    pathIndex = 0;
    failureCount = 0;
    retryNextFrame = false;
    flying = true;
    // The first frame moves on to segment 1 at once.
    startMoveTime = -1.0;
    endMoveTime = 0.0;
}

void FlightNavigator::GetNewPath(Vec3 target)
{
    if (failureCount > maxFailureCount)
    {
        failureCount = 0;
        retryNextFrame = true;
        retryTarget = target;
        return;
    }
    RetryDestination(target);
}

void FlightNavigator::RetryDestination(Vec3 target)
{
    if (flying)
    {
        // Still on the way to an older destination (a path adopted for this one would have
        // cleared the retry): ask again once that flight is over, or the agent would wait at its
        // end for ever, even after the way has cleared.
        retryNextFrame = true;
        retryTarget = target;
        return;
    }
    // Nudged so that the same destination counts as a new one.
    previousDestination.y += 1.0f;
    SetDestination(target);
}

// --- Clearance check -----------------------------------------------------------------------------

Vec3 FlightNavigator::GetCap(const Transform& t, bool reverseSide) const
{
    Vec3 direction = t.up();
    if (axis == Axis::x)
        direction = t.right();
    else if (axis == Axis::z)
        direction = t.forward();
    const Vec3 offset = direction * (height * 0.5f);
    return t.TransformPoint(center) + (reverseSide ? -offset : offset);
}

bool FlightNavigator::CheckPath(const std::vector<Vec3>& newPath)
{
    Transform* probe = checkTransform.get();
    if (!probe)
        return true;
    PhysicsWorld& physics = Physics::World(scene());
    RaycastHit hit;
    for (size_t i = 0; i + 1 < newPath.size(); ++i)
    {
        const Vec3& from = newPath[i];
        const Vec3& to = newPath[i + 1];
        probe->SetPosition(from);
        if (math::SqrDistance(from, to) > 0.0f)
            probe->LookAt(to, math::up);
        const Vec3 a = GetCap(*probe, false);
        const Vec3 b = GetCap(*probe, true);
        if (physics.CapsuleCast(a, b, radius, probe->forward(), hit, math::Distance(from, to)))
            return false;
    }
    return true;
}

void FlightNavigator::GetRotationPath(const std::vector<Vec3>& newPath, std::vector<Vec3>& out) const
{
    out.clear();
    if (newPath.empty())
        return;
    const size_t count = newPath.size();
    // The index nearest to half the count, halves going to the even index.
    const size_t middle = std::min(count - 1, static_cast<size_t>(std::nearbyint(static_cast<double>(count) * 0.5)));
    out.push_back(newPath.front());
    out.push_back(newPath[middle]);
    out.push_back(newPath.back());
}

// --- Flying --------------------------------------------------------------------------------------

float FlightNavigator::GetFlightProgress() const
{
    if (path.empty())
        return 0.0f;
    return static_cast<float>(pathIndex) / static_cast<float>(path.size());
}

namespace
{
float Fraction(double now, double start, double end)
{
    if (!(end > start))
        return 1.0f;
    return math::Clamp01(static_cast<float>((now - start) / (end - start)));
}
} // namespace

void FlightNavigator::CheckIfStillFlying()
{
    if (pathIndex >= static_cast<int>(path.size()))
    {
        flying = false;
        return;
    }
    if (Fraction(Now(), startMoveTime, endMoveTime) + math::epsilon >= 1.0f)
    {
        ++pathIndex;
        flying = pathIndex < static_cast<int>(path.size());
        if (flying)
        {
            UpdateMoveTimes();
            UpdateRotationTimes();
        }
    }
}

void FlightNavigator::UpdateMoveTimes()
{
    const double now = Now();
    // A segment that ended exactly now still hands over to the next one: with a strict test the
    // next segment would keep the old times, count as done at once, and be skipped.
    if (now < endMoveTime)
        return;
    const float length =
        math::Distance(path[static_cast<size_t>(pathIndex - 1)], path[static_cast<size_t>(pathIndex)]);
    startMoveTime = now;
    // A speed of 0 holds the agent at the segment's start until a request brings another one.
    endMoveTime = speed > 0.0f ? now + static_cast<double>(length / speed) : std::numeric_limits<double>::infinity();
}

void FlightNavigator::UpdateRotationTimes()
{
    if (rotationTargetPoints.empty())
        return;
    const int pointCount = static_cast<int>(rotationTargetPoints.size());
    const float f = math::Clamp01(static_cast<float>(pathIndex) / static_cast<float>(path.size()));
    // Never past the last facing point, even for a path that has just ended.
    const int k =
        std::clamp(static_cast<int>(std::floor(f * static_cast<float>(pointCount))), 1, std::max(1, pointCount - 1));
    const Vec3 target = rotationTargetPoints[static_cast<size_t>(k)];
    if (target == currentRotationTarget)
        return;
    currentRotationTarget = target;
    Transform& self = transform();
    startRotation = self.rotation();
    const Vec3 toTarget = target - self.position();
    endRotation = math::SqrMagnitude(toTarget) > 0.0f ? math::LookRotation(toTarget, math::up) : startRotation;
    const double now = Now();
    startRotationTime = now;
    const float angle = math::Angle(startRotation, endRotation);
    // A turn rate of 0 keeps the current facing (an endless turn), as it does for walkers.
    if (rotationSpeed > 0.0f)
        endRotationTime = now + static_cast<double>(angle / rotationSpeed);
    else
        endRotationTime = angle > 0.0f ? std::numeric_limits<double>::infinity() : now;
}

void FlightNavigator::OnUpdate(float dt)
{
    (void)dt;
    if (retryNextFrame)
    {
        retryNextFrame = false;
        RetryDestination(retryTarget);
    }
    if (!flying)
        return;
    CheckIfStillFlying();
    if (!flying)
        return;
    const double now = Now();
    Transform& self = transform();
    const Vec3& from = path[static_cast<size_t>(pathIndex - 1)];
    const Vec3& to = path[static_cast<size_t>(pathIndex)];
    self.SetPositionAndRotation(math::Lerp(from, to, Fraction(now, startMoveTime, endMoveTime)),
                                math::Slerp(startRotation, endRotation,
                                            Fraction(now, startRotationTime, endRotationTime)));
}
} // namespace ft
