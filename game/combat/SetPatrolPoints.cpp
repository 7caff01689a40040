/*
 * Looks up the patrol state of the agent on the same object at creation and gives it the level's
 * point group, once.
 */
#include "game/combat/SetPatrolPoints.h"

#include "ai/core/Novras.h"
#include "ai/core/PatrolState.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void SetPatrolPoints::Describe(TypeBuilder<SetPatrolPoints>& type)
{
    type.Field("patrolPoints", &SetPatrolPoints::patrolPoints);
}

void SetPatrolPoints::OnCreate()
{
    Novras* fsm = GetComponent<Novras>();
    PatrolState* patrol = fsm ? fsm->GetState<PatrolState>() : nullptr;
    // Covers both failures, as patrol is also null without an agent; the message then tells which
    // one it was.
    if (!patrol)
    {
        Log::Error("SetPatrolPoints on '" + gameObject().Path() + "': " +
                   (fsm ? "the agent has no PatrolState" : "no Novras on the object"));
        return;
    }
    patrol->SetPatrolPoints(patrolPoints.get());
}
} // namespace ft
