/*
 * Looks up the navigation agent in Init, keeping one found earlier, and asks it in Evaluate
 * whether it is on a link. An agent without that component gives false rather than an error.
 */
#include "ai/behaviours/IsOnOffMeshLinkTrigger.h"

#include "ai/core/Novras.h"
#include "engine/nav/NavAgent.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void IsOnOffMeshLinkTrigger::Init(Novras& fsm)
{
    if (!navMeshAgent)
        navMeshAgent = fsm.GetComponent<NavAgent>();
    hasNavMeshAgent = navMeshAgent.get() != nullptr;
}

bool IsOnOffMeshLinkTrigger::Evaluate(Novras& fsm)
{
    (void)fsm;
    const NavAgent* agent = hasNavMeshAgent ? navMeshAgent.get() : nullptr;
    return agent && agent->isOnOffMeshLink();
}

void IsOnOffMeshLinkTrigger::Describe(TypeBuilder<IsOnOffMeshLinkTrigger>& type) { type.Base<BaseTrigger>(); }
} // namespace ft
