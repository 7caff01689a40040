#pragma once
// Game runs print the centred mission messages, so a run can be followed (and checked) as text.
#include <functional>
#include <string>

namespace ft
{
class Engine;

/// "message: " and the text, each line break written as the two characters \n.
std::string MessageLine(const std::string& text);

/// From now on, every time a level's centred message changes to a non-empty text, `write` gets
/// its MessageLine (standard output when not given). Follows every scene the engine loads.
void PrintMissionMessages(Engine& engine, std::function<void(const std::string&)> write = {});
} // namespace ft
