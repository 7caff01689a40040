#pragma once
// Flies an agent as a physics body: listens to the agent's movement requests, turns the ship
// smoothly toward the requested point and pushes it along its nose with thrust. Nothing brakes it.
#include "engine/scene/Component.h"

namespace ft
{
class Novras;
class RigidBody;

class ExampleSpaceshipNavigation : public Component
{
public:
    /// Thrust per unit of requested speed. Level data.
    float forceMultiplier = 10.0f;

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<ExampleSpaceshipNavigation>& type);

private:
    void OnExternalMove(const Vec3& point, float speed, float rotationSpeed);
    /// Reports a missing piece once, not every step.
    void ReportMissing(const char* what);

    float turnRateFactor = 2.0f;
    ComponentRef<Novras> agentRef;
    Vec3 moveTarget{0.0f, 0.0f, 1.0f};
    float requestedSpeed = 0.0f;
    float turnSpeed = 0.0f;
    bool reportedMissing = false;
    int externalMoveId = -1;
};
} // namespace ft
