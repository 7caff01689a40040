#pragma once
// The explain log on the command line: every switch as it happens (--explain), and on a lost game
// the last switches of the agent that caught the player.
#include <cstddef>
#include <functional>
#include <string>

namespace ft
{
class Engine;

/// Switches of the catching agent printed when the game is lost.
constexpr size_t caughtReportSwitches = 8;

/// Makes the explain log (before the level loads, so agents find it on start). `everySwitch` prints
/// each switch; `onGameOver` prints the catching agent's last switches when the game is lost.
/// Lines go to `write` (stdout when empty), each starting with "explain: ".
void PrintExplanations(Engine& engine, bool everySwitch, bool onGameOver,
                       std::function<void(const std::string&)> write = {});
} // namespace ft
