#pragma once
// Lets an agent fly: takes over its movement requests, asks the scene's FlightNavigation for a
// path, checks that a capsule of the agent's size can sweep along it, then flies and turns the
// agent along the path at fixed rates. A blocked path is asked for again until the way clears.
#include "ai/behaviours/FlightNavigation.h"
#include "engine/scene/Component.h"

#include <vector>

namespace ft
{
class Novras;

class FlightNavigator : public Component
{
public:
    enum class Axis
    {
        x,
        y,
        z
    };

    /// The path service. Level data; else the first one in the scene.
    ComponentRef<FlightNavigation> navigation;
    /// The agent whose movement requests are taken over. Level data; else the one on this object.
    ComponentRef<Novras> ai;
    /// Travel speed, units per second; every movement request replaces it. Level data.
    float speed = 1.0f;
    /// Turn rate, degrees per second; every movement request replaces it. Level data.
    float rotationSpeed = 90.0f;
    /// Centre of the clearance capsule in the frame of the probe. Level data.
    Vec3 center{0.0f};
    /// Length of the clearance capsule along `axis`. Level data.
    float height = 0.0f;
    /// Radius of the clearance capsule. Level data.
    float radius = 0.5f;
    /// Direction of the clearance capsule: the probe's right, up or forward. Level data.
    Axis axis = Axis::y;
    /// Kept for level data; a flight ends at the last point whatever it says.
    float stoppingDistance = 0.25f;
    /// True while a path is being followed.
    bool flying = false;
    /// Failed path checks in a row allowed before the retries rest for a frame. Level data.
    int maxFailureCount = 10;

    void SetDestination(const Vec3& targetPosition);
    void SetPath(const std::vector<Vec3>& newPath);
    /// The share of path points reached: 0 with no path.
    float GetFlightProgress() const;

    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<FlightNavigator>& type);

protected:
    int failureCount = 0;

private:
    void OnPathChanged(const Vec3& targetPosition, float targetSpeed, float turnSpeed);
    void OnGotPath(const std::vector<Vec3>& newPath);
    void OnGotPathFailed(const Vec3& attemptedDestination) { (void)attemptedDestination; }
    // By value: the target is often previousDestination itself, which the retry changes.
    void GetNewPath(Vec3 target);
    void RetryDestination(Vec3 target);
    bool CheckPath(const std::vector<Vec3>& newPath);
    Vec3 GetCap(const Transform& t, bool reverseSide) const;
    void GetRotationPath(const std::vector<Vec3>& newPath, std::vector<Vec3>& out) const;
    void CheckIfStillFlying();
    void UpdateMoveTimes();
    void UpdateRotationTimes();
    double Now() const;

    std::vector<Vec3> path;
    std::vector<Vec3> rotationTargetPoints;
    int pathIndex = 0;
    Vec3 previousDestination{0.0f};
    Quat startRotation = math::identity;
    Quat endRotation = math::identity;
    Vec3 currentRotationTarget{0.0f};
    double startMoveTime = 0.0;
    double endMoveTime = 0.0;
    double startRotationTime = 0.0;
    double endRotationTime = 0.0;
    TransformRef checkTransform;

    // The answers of the path service, made once: asking again every frame allocates nothing.
    FlightNavigation::GotPathDelegate gotPath;
    FlightNavigation::GotPathFailedDelegate gotPathFailed;
    int externalMoveId = -1;
    // A request made while one is being answered (a retry) is made by the outer call's loop, so a
    // long run of retries never deepens the stack.
    bool requesting = false;
    bool requestAgain = false;
    // A run of failures that reached maxFailureCount rests until the next frame.
    bool retryNextFrame = false;
    Vec3 retryTarget{0.0f};
};
} // namespace ft
