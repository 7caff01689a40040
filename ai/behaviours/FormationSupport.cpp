/*
 * Points one formation agent at a target in two steps: a lookup turns a state name into a seek
 * state, then the send step aims that state and makes it current. The send step takes a reference,
 * so a caller must check the lookup for null first.
 */
#include "ai/behaviours/FormationSupport.h"

#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace ft::formation
{
SeekState* FindSeekState(Novras& agent, std::string_view stateName, const std::string& caller)
{
    BaseState* state = agent.GetStateByName(stateName);
    if (!state)
    {
        Log::Warning(caller + ": agent '" + agent.gameObject().name + "' has no state named '" +
                     std::string(stateName) + "'; it stays where it is");
        return nullptr;
    }
    // A state that has the name but another type ends as null, just like a missing one.
    auto* seek = dynamic_cast<SeekState*>(state);
    if (!seek)
        Log::Warning(caller + ": state '" + std::string(stateName) + "' of agent '" + agent.gameObject().name +
                     "' is not a seek state; the agent stays where it is");
    return seek;
}

void SendTo(Novras& agent, SeekState& state, Transform& target)
{
    // The target is set before the switch, so code run on entering the state already finds it.
    state.specifySeekTarget = true;
    state.seekTarget = &target;
    agent.ChangeActiveState(&state);
}
} // namespace ft::formation
