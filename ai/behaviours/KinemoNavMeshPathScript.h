#pragma once
// Steers an agent that animation moves (root motion) rather than its navigation agent: it takes
// every movement request of the agent's controller, finds a path to it and, each frame, turns the
// first corner ahead into the animator's forward-speed and turn parameters. Sharp turns slow the
// walk to a fifth of the requested speed; without a path the parameters ease to zero.
#include "engine/nav/NavPath.h"
#include "engine/scene/Component.h"

#include <string>

namespace ft
{
class Animator;
class Novras;

class KinemoNavMeshPathScript : public Component
{
public:
    /// Animator that receives the parameters; the first in this object's hierarchy when unset. Level data.
    ComponentRef<Animator> kinemoAnimator;
    /// Float parameter for the forward speed. Level data.
    std::string speedVariable = "Speed";
    /// Float parameter for turning. Level data.
    std::string directionVariable = "Direction";
    /// Rate at which the turn value follows its target, per second. Level data.
    float rotationLerpRate = 5.0f;
    /// Kept for levels that set it; the steering does not read it. Level data.
    float minDistanceMoveThreshold = 3.0f;

    /// The turn value (-1..1) and forward value last written (for inspection and tests).
    float turnValue() const { return h; }
    float forwardValue() const { return v; }
    const NavPath& path() const { return navMeshPath; }

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;
    static void Describe(TypeBuilder<KinemoNavMeshPathScript>& type);

private:
    void OnNewDestination(Vec3 targetPoint, float speed, float turnSpeed);
    /// The corner steered to, in the agent's local frame; false without a corner.
    bool SteeringOffset(Vec3& offset);

    TransformRef kinemoTransform;
    ComponentRef<Novras> controller;
    int moveListener = -1;
    NavPath navMeshPath;
    float movementSpeed = 0.0f;
    float rotationSpeed = 0.0f;
    float h = 0.0f;
    float v = 0.0f;
    int curPoint = 0;
    bool started = false;
};
} // namespace ft
