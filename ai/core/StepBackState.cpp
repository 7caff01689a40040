#include "ai/core/StepBackState.h"

#include "ai/core/Novras.h"
#include "engine/nav/NavAgent.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void StepBackState::Init(Novras& fsm)
{
    navMeshAgent = fsm.gameObject().GetComponentInChildren<NavAgent>();
    fsm.PlayAudio();
    movement.Schedule(Now());
    player = fsm.GetClosestPlayer(objectFinder->GetTransforms());
    targetPosition = Vec3(0.0f);
    hasTargetPosition = false;
    standStill.Release();
}

bool StepBackState::Reason(Novras& fsm)
{
    // Until the first action has placed the point there is nothing to arrive at (an agent that
    // happens to stand at the world origin must not count as arrived).
    if (hasTargetPosition && math::Distance(AgentPosition(fsm), targetPosition) < stopThreshold)
    {
        fsm.ChangeActiveState(nextState.get());
        return false;
    }
    return true;
}

void StepBackState::Action(Novras& fsm)
{
    Transform& agent = AgentTransform(fsm);
    const Transform* from = player.get();
    if (!from)
    {
        // Nobody to back away from: stand, and do not take the stillness for being stuck.
        standStill.Hold(fsm, rotationSpeed);
        movement.previousPosition = agent.position();
        return;
    }
    const Vec3 playerPos = from->position();
    agent.LookAt(Vec3(playerPos.x, transform().position().y, playerPos.z), math::up);
    direction = math::Normalized(agent.position() - playerPos);
    direction.y = 0.0f;
    targetPosition = playerPos + direction * distance;
    hasTargetPosition = true;
    if (NavAgent* nav = navMeshAgent.get())
    {
        // It walks backwards: the navigation agent must not turn the body round to its way.
        const bool rotated = nav->updateRotation;
        nav->updateRotation = false;
        fsm.MoveAgent(targetPosition, movementSpeed, 0.0f, nullptr);
        nav->updateRotation = rotated;
    }
    else
        agent.Translate(direction * (Clock().deltaTime * movementSpeed), Space::World);
    if (movement.IsStuck(Now(), agent.position()))
        fsm.ChangeActiveState(fsm.previousState());
    movement.previousPosition = agent.position();
}

void StepBackState::StateEnded(Novras& fsm) { (void)fsm; }

void StepBackState::Describe(TypeBuilder<StepBackState>& type)
{
    type.Base<BaseState>()
        .Field("nextState", &StepBackState::nextState)
        .Field("distance", &StepBackState::distance)
        .Field("stopThreshold", &StepBackState::stopThreshold);
}
} // namespace ft
