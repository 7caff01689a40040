/*
 * Moves the player's settings between the engine's key/value store and a typed struct, and holds
 * the arithmetic behind the menu's steps. Read sends the two numbers through ReadRanged and the
 * flags through ReadSwitch; both learn from StoredNumber what was stored and fall back to the
 * struct's own initial values when it is of no use. Step changes the value in memory only, so a
 * caller that wants it kept calls Write for the same setting afterwards. Read and Write both take
 * their names from Key, which keeps the two directions in agreement.
 */
#include "app/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace ft
{
namespace
{
// The sensitivity control's steps: finer near 1x, where most players end up.
constexpr std::array<float, 11> sensitivitySteps{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};

std::string Number(double v)
{
    // %g keeps six significant digits and drops trailing zeros, so 1.5 gives "1.5" and 80 gives
    // "80"; its longest result fits well within 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

/// A stored number, whichever kind it was stored as; none for a text (or nothing stored).
std::optional<double> StoredNumber(const Settings& store, const char* key)
{
    // A fallback comes back only when the key holds another kind: two fallbacks tell which.
    if (store.GetFloat(key, 0.0f) == store.GetFloat(key, 1.0f))
        return store.GetFloat(key);
    // With an integer 5 stored, the float test above sees 0 and 1 and fails, while this one sees 5
    // twice. A stored NaN never equals itself, so it ends as no number.
    if (store.GetInt(key, 0) == store.GetInt(key, 1))
        return store.GetInt(key);
    return std::nullopt;
}

/// A stored number clamped into [lo, hi], or `fallback` (with a warning) when it is not a number.
double ReadRanged(const Settings& store, const char* key, double lo, double hi, double fallback,
                  const std::string& unit)
{
    // A missing key is the normal first run, so it gives the default without a warning.
    if (!store.HasKey(key))
        return fallback;
    const std::optional<double> v = StoredNumber(store, key);
    // The finite check must come before the clamp, which would turn an infinity into one of the
    // limits as if the player had chosen it.
    if (!v || !std::isfinite(*v))
    {
        Log::Warning(std::string("Settings: '") + key + "' is not a number; using the default " + Number(fallback) + unit);
        return fallback;
    }
    // A stored sensitivity of 9 becomes 4 here, and the difference from the stored value is what
    // triggers the warning.
    const double held = std::clamp(*v, lo, hi);
    if (held != *v)
        Log::Warning(std::string("Settings: '") + key + "' is " + Number(*v) + ", outside " + Number(lo) + unit + " to " +
                     Number(hi) + unit + "; using " + Number(held) + unit);
    return held;
}

/// A stored switch: 0 or 1, anything else refused (with a warning) for `fallback`.
bool ReadSwitch(const Settings& store, const char* key, bool fallback)
{
    if (!store.HasKey(key))
        return fallback;
    const std::optional<double> v = StoredNumber(store, key);
    // Only exact 0 and 1 count, stored as either kind of number; 2 or 0.5 is refused rather than
    // read as on.
    if (v && (*v == 0.0 || *v == 1.0))
        return *v == 1.0;
    Log::Warning(std::string("Settings: '") + key + "' is " + (v ? Number(*v) : std::string("not a number")) +
                 ", not 0 (off) or 1 (on); using the default (" + (fallback ? "on" : "off") + ")");
    return fallback;
}
} // namespace

const char* GameSettings::Key(Setting setting)
{
    switch (setting)
    {
    case Setting::LookSensitivity: return "LookSensitivity";
    case Setting::InvertLook: return "InvertLook";
    case Setting::MasterVolume: return "MasterVolume";
    case Setting::PixelLook: return "PixelLook";
    case Setting::AgentInspector: return "AgentInspector";
    }
    // Reached only by a value outside the enum. The switch has no default label, so compiler
    // warnings can point out a setting added without a key.
    return "";
}

const char* GameSettings::Title(Setting setting)
{
    switch (setting)
    {
    case Setting::LookSensitivity: return "Look sensitivity";
    case Setting::InvertLook: return "Invert vertical look";
    case Setting::MasterVolume: return "Master volume";
    case Setting::PixelLook: return "Pixel look";
    case Setting::AgentInspector: return "Agent inspector";
    }
    return "";
}

bool GameSettings::IsSwitch(Setting setting)
{
    // Works by exclusion: a new setting counts as a switch until it is named here.
    return setting != Setting::LookSensitivity && setting != Setting::MasterVolume;
}

GameSettings GameSettings::Read(const Settings& store)
{
    // The fresh struct already holds the defaults, and each one is passed as the fallback before
    // it is overwritten.
    GameSettings s;
    s.lookSensitivity = static_cast<float>(ReadRanged(store, Key(Setting::LookSensitivity), minLookSensitivity,
                                                      maxLookSensitivity, s.lookSensitivity, "x"));
    // Rounded after the clamp, so 79.6 becomes 80 and the result stays within 0 to 100, where the
    // cast to int cannot overflow.
    s.masterVolume = static_cast<int>(std::lround(
        ReadRanged(store, Key(Setting::MasterVolume), 0.0, maxMasterVolume, s.masterVolume, " %")));
    s.invertLook = ReadSwitch(store, Key(Setting::InvertLook), s.invertLook);
    s.pixelLook = ReadSwitch(store, Key(Setting::PixelLook), s.pixelLook);
    s.agentInspector = ReadSwitch(store, Key(Setting::AgentInspector), s.agentInspector);
    return s;
}

void GameSettings::Write(Settings& store, Setting setting) const
{
    const char* key = Key(setting);
    switch (setting)
    {
    case Setting::LookSensitivity: store.SetFloat(key, lookSensitivity); break;
    // Switches are stored as the integers 0 and 1, the two values ReadSwitch accepts.
    case Setting::InvertLook: store.SetInt(key, invertLook ? 1 : 0); break;
    case Setting::MasterVolume: store.SetInt(key, masterVolume); break;
    case Setting::PixelLook: store.SetInt(key, pixelLook ? 1 : 0); break;
    case Setting::AgentInspector: store.SetInt(key, agentInspector ? 1 : 0); break;
    }
}

bool GameSettings::Step(Setting setting, int direction)
{
    switch (setting)
    {
    case Setting::LookSensitivity:
    {
        // From a value between steps (a hand-edited file) the next step is the nearest one that way.
        float next = lookSensitivity;
        if (direction > 0)
        {
            // Finds the first step above the value; the small margin skips the step the value
            // already sits on despite float error. From 1.0 or 1.1 this gives 1.25; at 4.0 there
            // is none and the value stays.
            auto it = std::upper_bound(sensitivitySteps.begin(), sensitivitySteps.end(), lookSensitivity + 1e-4f);
            if (it != sensitivitySteps.end())
                next = *it;
        }
        else if (direction < 0)
        {
            // Finds the first step not below the value, so the one before it is the next lower.
            // From 1.0 that is 0.75, from 1.1 it is 1.0; at 0.25 the search stops at the first
            // step and the value stays.
            auto it = std::lower_bound(sensitivitySteps.begin(), sensitivitySteps.end(), lookSensitivity - 1e-4f);
            if (it != sensitivitySteps.begin())
                next = *(it - 1);
        }
        const bool changed = next != lookSensitivity;
        lookSensitivity = next;
        return changed;
    }
    case Setting::MasterVolume:
    {
        // Steps land on multiples of the step, whatever the stored value was.
        int next = masterVolume;
        // Integer division drops the remainder going up and rounds up going down: 85 goes up to 90
        // or down to 80, and 80 goes to 90 or 70. The min and max hold 100 and 0 in place.
        if (direction > 0)
            next = std::min(maxMasterVolume, (masterVolume / volumeStep + 1) * volumeStep);
        else if (direction < 0)
            next = std::max(0, ((masterVolume + volumeStep - 1) / volumeStep - 1) * volumeStep);
        const bool changed = next != masterVolume;
        masterVolume = next;
        return changed;
    }
    // Switches ignore the direction, even 0, and so report a change every time.
    case Setting::InvertLook: invertLook = !invertLook; return true;
    case Setting::PixelLook: pixelLook = !pixelLook; return true;
    case Setting::AgentInspector: agentInspector = !agentInspector; return true;
    }
    return false;
}

std::string GameSettings::ValueText(Setting setting) const
{
    switch (setting)
    {
    case Setting::LookSensitivity: return Number(lookSensitivity) + "x";
    case Setting::MasterVolume: return std::to_string(masterVolume) + " %";
    case Setting::InvertLook: return invertLook ? "On" : "Off";
    case Setting::PixelLook: return pixelLook ? "On" : "Off";
    case Setting::AgentInspector: return agentInspector ? "On" : "Off";
    }
    return {};
}
} // namespace ft
