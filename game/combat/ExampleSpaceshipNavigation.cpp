/*
 * Steers a ship from the agent's externalMove event. OnStart subscribes, OnExternalMove stores the
 * latest request, OnUpdate turns the ship toward the stored point and OnFixedUpdate applies the
 * thrust. The request stays in force until the next one replaces it, and OnDestroy ends the
 * subscription.
 */
#include "game/combat/ExampleSpaceshipNavigation.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void ExampleSpaceshipNavigation::Describe(TypeBuilder<ExampleSpaceshipNavigation>& type)
{
    type.Field("forceMultiplier", &ExampleSpaceshipNavigation::forceMultiplier);
}

void ExampleSpaceshipNavigation::ReportMissing(const char* what)
{
    // One flag serves both pieces, so only the first one found missing is logged.
    if (!reportedMissing)
        Log::Error("ExampleSpaceshipNavigation on '" + gameObject().Path() + "': no " + what + " to fly with");
    reportedMissing = true;
}

void ExampleSpaceshipNavigation::OnStart()
{
    agentRef = GetComponent<Novras>();
    if (Novras* agent = agentRef.get())
        externalMoveId = agent->externalMove.Add([this](Vec3 point, float speed, float rotationSpeed) {
            OnExternalMove(point, speed, rotationSpeed);
        });
    else
        ReportMissing("Novras");
    // Aiming at its own position gives the ship no direction to turn to before it moves or gets a
    // request.
    moveTarget = transform().position();
}

void ExampleSpaceshipNavigation::OnDestroy()
{
    // The agent may outlive the steering (a designer removes it, a ship loses its engine): it must
    // not call into a destroyed component.
    if (Novras* agent = agentRef.get(); agent && externalMoveId >= 0)
        agent->externalMove.Remove(externalMoveId);
    externalMoveId = -1;
}

void ExampleSpaceshipNavigation::OnExternalMove(const Vec3& point, float speed, float rotationSpeed)
{
    moveTarget = point;
    requestedSpeed = speed;
    turnSpeed = rotationSpeed;
}

void ExampleSpaceshipNavigation::OnUpdate(float dt)
{
    if (!agentRef)
        return;
    Transform& self = transform();
    const Vec3 toTarget = moveTarget - self.position();
    if (math::SqrMagnitude(toTarget) <= 0.0f)
        return; // on the point itself there is no direction to look along
    const Quat desired = math::LookRotation(toTarget, math::up);
    // The share of the remaining turn made this frame, so the turn eases out near the target. A
    // turnSpeed of 180 with dt 0.02 gives 0.5 * 2 * 0.02 = 0.02, or 2 %.
    const float t = turnSpeed / 360.0f * turnRateFactor * dt;
    self.SetRotation(math::Slerp(self.rotation(), desired, t));
}

void ExampleSpaceshipNavigation::OnFixedUpdate(float dt)
{
    RigidBody* body = GetComponent<RigidBody>();
    if (!body)
    {
        ReportMissing("RigidBody");
        return;
    }
    // An impulse acts in full at once, so dt spreads the thrust over the steps: 10 * 3 * 0.02 =
    // 0.6 per step at speed 3.
    body->AddRelativeForce(Vec3(0.0f, 0.0f, 1.0f) * (forceMultiplier * requestedSpeed * dt), ForceMode::Impulse);
}
} // namespace ft
