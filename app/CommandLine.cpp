/*
 * Turns the argument list into one Options value, or into nullopt and a message in `error`.
 * ParseCommandLine walks the arguments once from left to right, then tests the pairs of options
 * that exclude each other. Printing and exiting are left to the caller. The option names stand in
 * the parser and again in both help texts, so a new option has to be added to all three by hand.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace ft
{
const char* UsageLine()
{
    // The adjacent literals join into one string with no line breaks, so each piece but the last
    // ends in its own space. The error line for a bad replay header appends this text after a
    // semicolon.
    return "usage: fourtowers [--level FILE] [--headless --seconds S] [--seed N] [--autopilot win|lose] "
           "[--controls touch|keyboard] [--record FILE | --replay FILE] [--screenshot FILE.png --frames N] "
           "[--player rigidbody|motor] [--look pixel] [--menu pause|settings] [--bake] "
           "[--width W --height H] [--check FILE] [--explain] [--inspect] [--inspect-agent NAME] [--watch]";
}

std::string HelpText()
{
    // The std::string comes first because two char pointers cannot be added; the literals below
    // are already one literal when + is applied.
    return std::string(UsageLine()) + "\n\n"
           "  --level FILE           play another level (default levels/demo.json)\n"
           "  --headless             no window, no sound device: fixed 1/60 s frames as fast as possible\n"
           "  --seconds S            with --headless: run S game seconds, then exit\n"
           "  --seed N               seed of the random source (default 1)\n"
           "  --autopilot win|lose   let the autopilot play, to win or to lose\n"
           "  --controls touch|keyboard  on-screen touch controls (default) or keyboard and mouse\n"
           "  --record FILE          record the session's input to FILE\n"
           "  --replay FILE          replay a recorded session exactly (its seed, level and size)\n"
           "  --screenshot FILE      draw frames, save the last as FILE (.png or .jpg), exit\n"
           "  --frames N             with --screenshot: how many frames to draw first (default 1)\n"
           "  --width W, --height H  window or screenshot size in pixels (default 1280 x 720)\n"
           "  --check FILE           check a level file: exit 0 when clean, 1 with its problems listed\n"
           "  --player rigidbody|motor  the rigid-body player (default) or the character-motor one\n"
           "  --look pixel           play through the pixel-art look\n"
           "  --menu pause|settings  start paused, on the pause screen or its settings panel (screenshots)\n"
           "  --bake                 bake the shipped levels' navigation meshes and store them beside them\n"
           "  --explain              print every state switch of every agent as an explain: line\n"
           "  --inspect              a long press on an enemy opens its inspector panel\n"
           "  --inspect-agent NAME   print that agent's inspector fields once a second of game time\n"
           "  --watch                reload the level when its file or a template it uses changes\n"
           "  --help, -h             show this help\n";
}

// `option` opens the message, so it may be a whole phrase: a replay header with width 0 reads "the
// replay X holds a width that takes a positive whole number up to 16384, not '0'".
bool CheckSizeValue(const std::string& option, long long n, std::string& error)
{
    if (n > 0 && n <= 16384)
        return true;
    error = option + " takes a positive whole number up to 16384, not '" + std::to_string(n) + "'";
    return false;
}

// The match is exact and case-sensitive, and an empty string fails. OpenInputSession therefore
// tests for an empty header value first and then keeps the command line's controls.
bool CheckControlsValue(const std::string& controls, std::string& error)
{
    if (controls == "touch" || controls == "keyboard")
        return true;
    error = "--controls takes touch or keyboard, not '" + controls + "'";
    return false;
}

bool CheckScreenshotName(const std::string& file, std::string& error)
{
    // Only this copy is lowered, so "Shot.PNG" passes while the message still shows the name as
    // typed.
    std::string lower = file;
    // The lambda takes unsigned char because std::tolower is undefined for most negative values,
    // which a plain char can hold for bytes outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The name must be longer than the extension: ".png" has 4 characters, not more than 4, and is
    // refused, while "a.png" has 5 and passes.
    for (const char* ext : {".png", ".jpg", ".jpeg"})
        if (lower.size() > std::string_view(ext).size() && lower.ends_with(ext))
            return true;
    error = "--screenshot takes a .png or .jpg file name, not '" + file + "'";
    return false;
}

namespace
{
// std::from_chars ignores the locale and takes no leading space or plus sign. The test p == end
// refuses trailing text such as "5s", and isfinite refuses "inf" and "nan", which from_chars
// accepts. After "5s" `out` already holds 5, so a caller must not use it when this returns false.
bool ParseDouble(const std::string& s, double& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}
// The type of `out` sets the range: an int refuses 99999999999 as out of range, and the unsigned
// seed refuses "-1", since a minus sign is read for signed types only.
template <typename I> bool ParseInt(const std::string& s, I& out)
{
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}
} // namespace

std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error)
{
    // Starts from the defaults, so an option that is not given keeps its own. A repeated option
    // overwrites the earlier value: --seed 1 --seed 2 leaves 2.
    Options o;
    // The walk starts at index 0, so `args` must not hold the program name, which would be refused
    // as an unknown option. An index is used because value() below moves it.
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the argument after the option as it stands, even one that begins with a dash, so
        // "--seconds -1" gets as far as the check on seconds. `a` refers to the element, not to
        // the index, and still names the option after `i` has moved.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
            {
                error = a + " needs a value";
                return false;
            }
            // Steps onto the value; the loop's own ++i then goes to the next option. With "--seed
            // 7 --bake", i goes from 0 to 1 here and the loop continues at 2.
            out = args[++i];
            return true;
        };
        std::string v;
        // Sets a flag and parses on, so a bad option after --help still fails the whole parse.
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--level")
        {
            if (!value(o.level))
                return std::nullopt;
            // Tells a level that was asked for from the default path. Only without it may
            // StartLevel fall back to an empty scene, or a replay header choose the level.
            o.levelGiven = true;
        }
        else if (a == "--seconds")
        {
            if (!value(v))
                return std::nullopt;
            if (!ParseDouble(v, o.seconds) || o.seconds < 0)
            {
                error = "--seconds takes a number of seconds, not '" + v + "'";
                return std::nullopt;
            }
            // Tells --seconds 0 from no --seconds at all: a headless run without the option lasts
            // 10 seconds.
            o.secondsGiven = true;
        }
        else if (a == "--seed")
        {
            if (!value(v))
                return std::nullopt;
            if (!ParseInt(v, o.seed))
            {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
        }
        else if (a == "--autopilot")
        {
            // The word goes straight into `o` before it is checked; a refused one never reaches
            // the caller, because nullopt is returned instead of `o`.
            if (!value(o.autopilot))
                return std::nullopt;
            if (o.autopilot != "win" && o.autopilot != "lose")
            {
                error = "--autopilot takes win or lose";
                return std::nullopt;
            }
        }
        else if (a == "--controls")
        {
            if (!value(o.controls))
                return std::nullopt;
            // CheckControlsValue accepts the same two words for replay headers, so a new kind of
            // controls must be added in both places.
            if (o.controls != "touch" && o.controls != "keyboard")
            {
                error = "--controls takes touch or keyboard";
                return std::nullopt;
            }
        }
        else if (a == "--player")
        {
            if (!value(o.player))
                return std::nullopt;
            if (o.player != "rigidbody" && o.player != "motor")
            {
                error = "--player takes rigidbody or motor";
                return std::nullopt;
            }
        }
        else if (a == "--record")
        {
            if (!value(o.record))
                return std::nullopt;
        }
        else if (a == "--replay")
        {
            if (!value(o.replay))
                return std::nullopt;
        }
        else if (a == "--screenshot")
        {
            // The order matters: the name is checked only once a value was read, so "needs a
            // value" is not replaced by the message about extensions.
            if (!value(o.screenshot) || !CheckScreenshotName(o.screenshot, error))
                return std::nullopt;
        }
        else if (a == "--bake")
            o.bake = true;
        else if (a == "--check")
        {
            if (!value(o.check))
                return std::nullopt;
        }
        else if (a == "--look")
        {
            if (!value(o.look))
                return std::nullopt;
            if (o.look != "pixel")
            {
                error = "--look takes pixel";
                return std::nullopt;
            }
        }
        else if (a == "--menu")
        {
            if (!value(o.menu))
                return std::nullopt;
            if (o.menu != "pause" && o.menu != "settings")
            {
                error = "--menu takes pause or settings";
                return std::nullopt;
            }
        }
        else if (a == "--explain")
            o.explain = true;
        else if (a == "--watch")
            o.watch = true;
        else if (a == "--inspect")
            o.inspect = true;
        else if (a == "--inspect-agent")
        {
            if (!value(o.inspectAgent))
                return std::nullopt;
        }
        else if (a == "--frames" || a == "--width" || a == "--height")
        {
            if (!value(v))
                return std::nullopt;
            // The three options share one range, 1 to 16384, the same limit as in CheckSizeValue.
            // Text that is no number, or too large for an int, ends in the same message as 0 or
            // 16385.
            int n = 0;
            if (!ParseInt(v, n) || n <= 0 || n > 16384)
            {
                error = a + " takes a positive whole number, not '" + v + "'";
                return std::nullopt;
            }
            (a == "--frames" ? o.frames : a == "--width" ? o.width : o.height) = n;
        }
        else
        {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Pairs are checked after the loop, when all options are known, so their order on the command
    // line makes no difference. An empty autopilot means it was not asked for.
    if (o.player == "motor" && !o.autopilot.empty())
    {
        error = "--autopilot drives the rigid-body player, so it cannot run with --player motor";
        return std::nullopt;
    }
    // The autopilot plays with fingers on the touch controls, which the keyboard controls take away:
    // it would stand still at the start.
    if (o.controls == "keyboard" && !o.autopilot.empty())
    {
        error = "--autopilot plays through the touch controls, so it cannot run with --controls keyboard";
        return std::nullopt;
    }
    if (!o.record.empty() && !o.replay.empty())
    {
        error = "--record and --replay cannot be used together";
        return std::nullopt;
    }
    return o;
}
} // namespace ft
