/*
 * Walks an agent to a help point and leaves once it is near. CanHelp is the gate a caller asks
 * before it writes helpPoint and switches the agent here; after that, Action steers to the point
 * while Reason watches the distance.
 */
#include "ai/behaviours/HelpState.h"

#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void HelpState::Init(Novras& fsm) { fsm.PlayAudio(); }

bool HelpState::Reason(Novras& fsm)
{
    // The distance is three-dimensional and must be strictly below the limit. Without a
    // helpPointReachedState the agent stays in this state even after arriving.
    if (math::Distance(AgentPosition(fsm), helpPoint) < withinHelpPointDistance)
        if (BaseState* next = helpPointReachedState.get())
        {
            fsm.ChangeActiveState(next);
            return false;
        }
    return true;
}

void HelpState::Action(Novras& fsm) { fsm.MoveAgent(helpPoint, movementSpeed, rotationSpeed, nullptr); }

bool HelpState::CanHelp(Novras& fsm)
{
    if (helpCondition == HelpCondition::AlwaysHelp)
        return true;
    const BaseState* current = fsm.currentState();
    // An empty list refuses every call in this mode.
    for (const ComponentRef<BaseState>& s : helpStates)
        if (s.get() == current)
            return true;
    return false;
}

void HelpState::Describe(TypeBuilder<HelpState>& type)
{
    type.Base<BaseState>()
        .Field("helpCondition", &HelpState::helpCondition)
        .Field("helpStates", &HelpState::helpStates)
        .Field("withinHelpPointDistance", &HelpState::withinHelpPointDistance)
        .Field("helpPoint", &HelpState::helpPoint)
        .Field("helpPointReachedState", &HelpState::helpPointReachedState);
}
} // namespace ft
