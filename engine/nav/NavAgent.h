#pragma once
// A character that walks the scene's navigation mesh: give it a destination and it plans a path,
// accelerates along it, brakes and stops, and moves its object's transform every frame.
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

namespace ft
{
class NavMeshSystem;

class NavAgent : public Component
{
public:
    /// Top speed along the path, m/s. Level data.
    float speed = 3.5f;
    /// Fastest turn of the object towards where it walks, degrees/s (0: never turns it). Level data.
    float angularSpeed = 120.0f;
    /// Speed gained or lost per second, m/s². Level data.
    float acceleration = 8.0f;
    /// Stops this far (along the path) before the destination, metres. Level data.
    float stoppingDistance = 0.0f;
    /// Body radius for avoidance, metres. Level data.
    float radius = 0.5f;
    /// Body height, metres. Level data.
    float height = 2.0f;
    /// Height of the object's origin above the mesh surface, metres. Level data.
    float baseOffset = 0.0f;
    /// Cross off-mesh links by itself; when off, the agent waits at a link for CompleteOffMeshLink. Level data.
    bool autoTraverseOffMeshLink = true;
    /// Slow down ahead of the destination so as to stop on it rather than overshoot. Level data.
    bool autoBraking = true;
    /// Steer around other agents (costs more per frame than plain path following). Level data.
    bool avoidance = true;
    /// Write the walked position into the transform (off: the agent only simulates).
    bool updatePosition = true;
    /// Turn the transform towards the walking direction at angularSpeed.
    bool updateRotation = true;

    /// Plans a path to the mesh point nearest `target`; the search runs after this frame's updates
    /// (pathPending until then). False when the agent is disabled or off the mesh, or `target` has
    /// no mesh near it; the current path then stays.
    bool SetDestination(const Vec3& target);
    /// The destination asked for last (as given, not snapped); the own position without one.
    Vec3 destination() const;
    /// Current velocity, m/s.
    Vec3 velocity() const;
    /// The velocity the agent steers towards: the way to its next corner at the speed it aims for.
    Vec3 desiredVelocity() const;
    /// Distance left along the path; 0 without a path, infinite while the first path is pending.
    float remainingDistance() const;
    bool hasPath() const;
    bool pathPending() const;
    NavPath::Status pathStatus() const;
    /// The corner the agent is walking to (its position when it has no path).
    Vec3 steeringTarget() const;
    /// The remaining path from the agent's position (empty without one).
    NavPath path() const;
    /// Whether the agent stands on the mesh.
    bool isOnNavMesh() const;

    /// A stopped agent keeps its path but brakes to a halt; clearing it walks on.
    bool isStopped() const;
    void SetStopped(bool stopped);

    /// Moves the agent to the mesh point nearest `position` at once and plans again from there.
    bool Warp(const Vec3& position);
    /// Forgets the destination and the path; the agent stands still.
    void ResetPath();

    /// Standing at the start of an off-mesh link, waiting to be taken across (or being taken across).
    bool isOnOffMeshLink() const;
    OffMeshLinkData currentOffMeshLinkData() const;
    /// Puts the agent on the far end of the link it stands on and walks on along its path.
    void CompleteOffMeshLink();

    /// A path from the agent's position to `target`, computed now; the agent's own path is untouched.
    bool CalculatePath(const Vec3& target, NavPath& result) const;

    static void Describe(TypeBuilder<NavAgent>& type);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavMeshSystem;
    NavMeshSystem* system = nullptr;
    int slot = -1;
};
} // namespace ft
