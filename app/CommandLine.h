#pragma once
// The fourtowers command line.
#include <optional>
#include <string>
#include <vector>

namespace ft
{
struct Options
{
    std::string level = "levels/demo.json";
    bool levelGiven = false;
    bool headless = false;
    double seconds = 0.0; ///< 0: run until quit
    bool secondsGiven = false;
    unsigned long long seed = 1;
    std::string autopilot; ///< "", "win" or "lose"
    std::string controls = "touch";
    std::string player = "rigidbody"; ///< "rigidbody" or "motor" (the character-motor player)
    std::string record;
    std::string replay;
    std::string screenshot;
    int frames = 1;
    int width = 1280;
    int height = 720;
    std::string check;
    bool bake = false; ///< --bake: bake the shipped levels' navigation meshes anew and store them
    std::string look; ///< "" or "pixel": the pixel-art camera pass over any level
    std::string menu; ///< "", "pause" or "settings": start paused with that menu open
    bool help = false; ///< --help or -h: print HelpText() and exit 0
    bool explain = false;     ///< print every state switch of every agent
    std::string inspectAgent; ///< print this agent's inspector fields once a second of game time
    bool watch = false;       ///< reload the level when its file or a template it uses changes
    bool inspect = false;     ///< the on-screen inspector: a long press on an enemy opens its panel
};

/// One line that lists every option.
const char* UsageLine();
/// The usage line, then one line per option saying what it does.
std::string HelpText();
/// The checks the command line makes of these values, for values that come from elsewhere (a
/// replay's header): false with `error` set as for a bad option.
bool CheckSizeValue(const std::string& option, long long n, std::string& error);
bool CheckControlsValue(const std::string& controls, std::string& error);
/// --screenshot FILE: a .png or .jpg/.jpeg name (the format follows the extension).
bool CheckScreenshotName(const std::string& file, std::string& error);
/// Parses argv; on a bad option returns nullopt and sets `error`.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
} // namespace ft
