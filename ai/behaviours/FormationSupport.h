#pragma once
// What both formation components do to aim one agent: find its seek state by name, point it at a
// target and switch to it.
#include <string>
#include <string_view>

namespace ft
{
class Novras;
class Transform;
class SeekState;

namespace formation
{
/// The agent's seek state named `stateName`, or none (with a warning naming `caller`, the agent and the name).
SeekState* FindSeekState(Novras& agent, std::string_view stateName, const std::string& caller);
/// Aims `state` at `target` and switches the agent to it.
void SendTo(Novras& agent, SeekState& state, Transform& target);
} // namespace formation
} // namespace ft
