#pragma once
// The input settings: every named axis and button of the game in one table. Several rows may share
// a name (keyboard and controller both drive "Horizontal"); the row with the largest value wins.
#include "engine/input/KeyCode.h"

#include <string>
#include <vector>

namespace ft
{
struct AxisDef
{
    enum class Kind
    {
        Key,      ///< keys and buttons, smoothed by sensitivity and gravity
        Mouse,    ///< mouse movement (axis 0 x, 1 y) or the wheel (axis 2), times sensitivity
        Joystick, ///< a game-controller axis, times sensitivity
    };
    std::string name;
    Kind kind = Kind::Key;
    KeyCode positive = KeyCode::None;
    KeyCode negative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    /// Units per second the value falls back to 0 with no key held.
    float gravity = 0.0f;
    /// Values nearer 0 than this read as 0 (for controller sticks: the stick's dead zone).
    float dead = 0.001f;
    /// Key rows: units per second towards the target; mouse and controller rows: a multiplier.
    float sensitivity = 1.0f;
    /// Reversing direction jumps to 0 first instead of gliding through it.
    bool snap = false;
    bool invert = false;
    /// Mouse: 0 x, 1 y, 2 wheel. Joystick: the controller axis.
    int axis = 0;
};

/// The game's input settings.
const std::vector<AxisDef>& DefaultAxes();
} // namespace ft
