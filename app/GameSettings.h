#pragma once
// The player's own settings: look sensitivity, vertical look inversion, master volume, the pixel
// look and the agent inspector. Kept in the engine's stored settings under the keys below, read at
// start with every value checked: a stored value outside its range is clamped (a number) or
// refused (a switch, a text), with a warning, and never used raw.
#include <string>

namespace ft
{
class Settings;

struct GameSettings
{
    enum class Setting
    {
        LookSensitivity, ///< multiplier on the player's look speed, 0.25x to 4x
        InvertLook,      ///< dragging or moving the mouse up looks down
        MasterVolume,    ///< 0 to 100 %, the audio device's overall gain
        PixelLook,       ///< the pixel-art look on the main camera
        AgentInspector   ///< a long press on an enemy opens its inspector panel
    };

    static constexpr float minLookSensitivity = 0.25f;
    static constexpr float maxLookSensitivity = 4.0f;
    static constexpr int maxMasterVolume = 100;
    /// Percent per step of the volume control.
    static constexpr int volumeStep = 10;

    float lookSensitivity = 1.0f;
    bool invertLook = false;
    int masterVolume = maxMasterVolume;
    bool pixelLook = false;
    bool agentInspector = false;

    /// The stored-settings key of one setting ("LookSensitivity", "InvertLook", "MasterVolume",
    /// "PixelLook", "AgentInspector").
    static const char* Key(Setting setting);
    /// The name shown in the menu ("Look sensitivity").
    static const char* Title(Setting setting);
    /// A switch (on/off) rather than a value with steps.
    static bool IsSwitch(Setting setting);

    /// The stored values, each checked; missing keys keep their defaults.
    static GameSettings Read(const Settings& store);
    /// Stores one value under its key (the store saves at once).
    void Write(Settings& store, Setting setting) const;

    /// One step up (+1) or down (-1), held at the ends; a switch flips whatever the direction.
    /// Returns false when the value did not change.
    bool Step(Setting setting, int direction);
    /// The value as the menu shows it: "1.5x", "On", "80 %".
    std::string ValueText(Setting setting) const;
};
} // namespace ft
