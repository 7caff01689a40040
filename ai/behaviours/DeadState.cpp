/*
 * Carries out an agent's death in two stages. Init does the one-time work on entry and stores a
 * deadline in destroyTime; Action then compares the clock with that deadline and removes the
 * agent's object once it has passed. Reason and StateEnded do no work.
 */
#include "ai/behaviours/DeadState.h"

#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
void DeadState::Init(Novras& fsm)
{
    fsm.PlayAudio();
    // The agent's own transform as target, with both rates at zero, leaves it nowhere to go.
    fsm.MoveAgent(&AgentTransform(fsm), 0.0f, 0.0f);
    // Entered at 12.0 with a delay of 3, the deadline is 15.0.
    destroyTime = Now() + static_cast<double>(destroyAfterTime);

    // The state sits on a child of the agent: the parent is the body that dies.
    Transform* body = transform().parent();
    if (changeTag && body)
        body->gameObject().tag = deadTag;
    // References that resolve to null are skipped, so the lists may hold empty entries.
    if (destroyComponents)
        for (const ComponentRef<Component>& c : componentsToDestroy)
            if (Component* component = c.get())
                scene().Destroy(component);
    if (destroyGameObjects)
        for (const ObjectRef& o : gameObjectsToDestroy)
            if (GameObject* object = o.get())
                scene().Destroy(object);
    if (destroyColliders && body)
        for (Collider* collider : body->gameObject().GetComponentsInChildren<Collider>())
            scene().Destroy(collider);
}

bool DeadState::Reason(Novras& fsm)
{
    (void)fsm;
    return true;
}

void DeadState::Action(Novras& fsm)
{
    // Strictly later: even a delay of 0 waits until the clock has moved past the moment of entry.
    if (destroyGameObject && Now() > destroyTime)
        scene().Destroy(&fsm.gameObject());
}

void DeadState::Describe(TypeBuilder<DeadState>& type)
{
    type.Base<BaseState>()
        .Field("destroyGameObject", &DeadState::destroyGameObject)
        .Field("destroyAfterTime", &DeadState::destroyAfterTime)
        .Field("destroyColliders", &DeadState::destroyColliders)
        .Field("destroyComponents", &DeadState::destroyComponents)
        .Field("componentsToDestroy", &DeadState::componentsToDestroy)
        .Field("destroyGameObjects", &DeadState::destroyGameObjects)
        .Field("gameObjectsToDestroy", &DeadState::gameObjectsToDestroy)
        .Field("changeTag", &DeadState::changeTag)
        .Field("deadTag", &DeadState::deadTag);
}
} // namespace ft
