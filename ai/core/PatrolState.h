#pragma once
// Walks a route of points: once, in a loop, back and forth, or at random; on each entry it
// resumes where the designer chose.
#include "ai/core/BaseState.h"
#include "ai/core/MovementSupport.h"
#include "engine/scene/ObjectPool.h"

#include <vector>

namespace ft
{
class PatrolState : public BaseState
{
public:
    enum class PatrolMode
    {
        Once,
        Loop,
        PingPong,
        Random
    };
    enum class ContinuePatrolMode
    {
        Reset,
        ContinuePrevious,
        NearestNode,
        NearestNextNode,
        Random
    };

protected:
    // The route as walked every frame comes first.
    /// The route, in order. Level data when no group is given.
    PooledVector<TransformRef> patrolPoints;
    /// Index of the point walked to.
    int currentPatrolPoint = 0;
    /// Step through the route: +1 or -1.
    int patrolDirection = 1;
    /// The point walked to and its position as last read: route points rarely move, and the
    /// point's own transform is the one object of the frame found at no regular address.
    struct PointCopy
    {
        const Transform* point = nullptr;
        uint64_t watchedChanges = 0;
        uint64_t handleEpoch = 0;
        Vec3 position{0.0f};
    } pointCopy;

public:
    /// Distance at which a point counts as reached, metres. Level data.
    float pointDistanceThreshold = 0.5f;
    /// How the route continues at its end. Level data.
    PatrolMode patrolMode = PatrolMode::Loop;
    /// Advance only when the agent is about to pass the point. Level data.
    bool useAccurateCornering = false;
    /// Look-ahead of the cornering test, in frames of movement. Level data.
    int corneringError = 10;
    /// Parent whose active descendants, ordered by name, are the route points. Level data.
    TransformRef patrolPointsGroup;
    /// Where the route resumes on each entry. Level data.
    ContinuePatrolMode continuePatrolMode = ContinuePatrolMode::NearestNextNode;
    /// Follow-up state when a Once route is done. Level data.
    ComponentRef<BaseState> patrolEndedState;
    /// Route points reached so far (a running total for statistics; entering the state is none).
    long pointsReached = 0;

    std::string DefaultDisplayName() const override { return "Patrol"; }
    Vec3 GetNextMovement(Novras& fsm) override;

    /// Makes `group` the route's group and starts the walk at its first point; none clears the
    /// route, so that the next entry builds it again.
    virtual void SetPatrolPoints(Transform* group);
    /// Makes `newPatrolPoints` the route and starts the walk at its first point; needs two points.
    virtual void SetPatrolPoints(const std::vector<TransformRef>& newPatrolPoints);
    virtual float GetSquarePointDistanceThreshold(float threshold) const { return threshold * threshold; }
    /// Whether `destination` counts as reached from `currentPosition`.
    virtual bool CheckIfWithinThreshold(const Vec3& currentPosition, const Vec3& destination,
                                        float sqrDistanceThreshold);
    /// Starts the route again from its first point.
    void ResetPatrol();
    /// The point walked to, or none when the index is outside the route.
    Transform* GetCurrentPatrolTarget() const;

    /// Creation step: the route is built from the group when the state is enabled.
    void OnCreate() override;

    static void Describe(TypeBuilder<PatrolState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

    /// Position of the state's own object when it was created.
    Vec3 previousPosition{0.0f};

private:
    void BuildRoute();
    void AdvancePatrolPoint();
    void ResumeRoute(Novras& fsm);
    /// False (after one warning) when the route gives nowhere to walk.
    bool RouteUsable(Novras& fsm)
    {
        const int length = RouteLength();
        return (length > 0 && !(patrolMode == PatrolMode::Random && length < 2)) || WarnUnusableRoute(fsm);
    }
    /// Warns once about an unusable route; false.
    bool WarnUnusableRoute(Novras& fsm);
    int RouteLength() const { return static_cast<int>(patrolPoints.size()); }
    /// The point's world position, from the copy while no watched transform has moved.
    Vec3 PointPosition(const Transform& point);

    /// Facing object one unit ahead of the agent, made on the first entry.
    TransformRef rotationHelper;
    /// Cleared (no list at all) rather than empty: the next entry builds the route again.
    bool routeCleared = false;
    bool warnedUnusableRoute = false;
    StandStill standStill;
};
} // namespace ft
