/*
 * Brackets a spell of defending with a flag on the agent and a message at each end. Init and
 * StateEnded are the matching pair and both send through Notify; between them Action holds the
 * agent in place.
 */
#include "ai/behaviours/DefendState.h"

#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
// With no receiver or an empty name nothing is sent, so level data may leave out either message.
void DefendState::Notify(const std::string& methodName)
{
    Component* receiver = defensiveCallScript.get();
    if (!receiver || methodName.empty())
        return;
    Messages::Send(receiver->gameObject(), methodName, MessageArg(static_cast<const Component*>(this)),
                   Receiver::Required);
}

void DefendState::Init(Novras& fsm)
{
    // Raised before the message goes out, so a receiver that looks at the agent already finds it
    // defending.
    fsm.isDefending = true;
    Notify(startDefendMethodName);
    fsm.PlayAudio();
}

bool DefendState::Reason(Novras& fsm)
{
    (void)fsm;
    return true;
}

void DefendState::Action(Novras& fsm)
{
    // Stands still and does not turn.
    fsm.MoveAgent(AgentPosition(fsm), 0.0f, 0.0f, nullptr);
}

void DefendState::StateEnded(Novras& fsm)
{
    CooldownableState::StateEnded(fsm);
    // Lowered before the end message, mirroring the order in Init.
    fsm.isDefending = false;
    Notify(endDefendMethodName);
}

void DefendState::Describe(TypeBuilder<DefendState>& type)
{
    type.Base<CooldownableState>()
        .Field("defensiveBonus", &DefendState::defensiveBonus)
        .Field("defensiveCallScript", &DefendState::defensiveCallScript)
        .Field("startDefendMethodName", &DefendState::startDefendMethodName)
        .Field("endDefendMethodName", &DefendState::endDefendMethodName);
}
} // namespace ft
