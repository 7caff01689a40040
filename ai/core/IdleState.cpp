#include "ai/core/IdleState.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ft
{
void IdleState::Init(Novras& fsm)
{
    Transform* agent = &AgentTransform(fsm);
    GameObject& target = scene().CreateObject("RotationTarget");
    target.transform().SetPosition(agent->position() + agent->forward());
    fsm.RotateAgent(&target.transform(), rotationSpeed);
    // A child keeps its world position, so it stays one unit ahead however the agent turns.
    target.transform().SetParent(agent, true);
    targetRotationObject = target.ref();
    standStill.Release();
    fsm.PlayAudio();
}

bool IdleState::Reason(Novras& fsm)
{
    (void)fsm;
    return true;
}

void IdleState::Action(Novras& fsm)
{
    if (!rotatesTowardTarget)
    {
        fsm.MoveAgent(&AgentTransform(fsm), 0.0f, rotationSpeed);
        return;
    }
    if (Transform* player = fsm.GetClosestPlayer(objectFinder->GetTransforms()))
    {
        fsm.MoveAgent(player, 0.0f, rotationSpeed);
        return;
    }
    // Nobody to face: stop where it stands (a walk begun in the previous state must not go on) and
    // keep the facing target it has.
    standStill.Hold(fsm, rotationSpeed);
}

void IdleState::StateEnded(Novras& fsm)
{
    (void)fsm;
    if (GameObject* target = targetRotationObject.get())
        scene().Destroy(target);
    targetRotationObject = ObjectRef();
}

void IdleState::Describe(TypeBuilder<IdleState>& type)
{
    type.Base<BaseState>().Field("rotatesTowardTarget", &IdleState::rotatesTowardTarget);
}
} // namespace ft
