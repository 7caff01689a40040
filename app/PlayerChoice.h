#pragma once
// --player: which player a level is played with. The level files place the rigid-body player's
// template; the character-motor player takes its place, at the same pose with the same extras
// (the hit zone, the camera settings), when asked for.
#include "engine/reflect/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ft
{
class Engine;

namespace PlayerChoice
{
inline constexpr const char* rigidBodyTemplate = "templates/player.json";
inline constexpr const char* motorTemplate = "templates/motor-player.json";

/// Swaps every instance of the rigid-body player's template in `level` (a parsed level file) for
/// the motor player's, dropping the overrides of the rigid-body controller it no longer has.
/// Returns how many instances were swapped.
int SwapToMotorPlayer(nlohmann::json& level);

/// LevelLoader::Load with the motor player in place of the rigid-body one, reloads included.
/// Problems name the file and the place in it as the plain load does.
bool LoadWithMotorPlayer(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems);
} // namespace PlayerChoice
} // namespace ft
