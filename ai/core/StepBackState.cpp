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
    if (const Transform* from = player.get())
        StepAwayFrom(fsm, agent, from->position());
    else
        standStill.Hold(fsm, rotationSpeed); // nobody to back away from: it stands
    // With or without a player: an agent that cannot get anywhere goes back to what it was doing,
    // so one that has nobody to step back from does not stand here for ever.
    if (movement.IsStuck(Now(), agent.position()))
        fsm.ChangeActiveState(fsm.previousState());
    movement.previousPosition = agent.position();
}

void StepBackState::StepAwayFrom(Novras& fsm, Transform& agent, const Vec3& playerPos)
{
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
