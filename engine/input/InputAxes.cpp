#include "engine/input/InputAxes.h"

namespace ft
{
const std::vector<AxisDef>& DefaultAxes()
{
    using K = AxisDef::Kind;
    using C = KeyCode;
    // name, kind, positive, negative, alt positive, alt negative, gravity, dead, sensitivity, snap, invert, axis
    static const std::vector<AxisDef> table = {
        {"Horizontal", K::Key, C::RightArrow, C::LeftArrow, C::D, C::A, 3, 0.001f, 3, true, false, 0},
        {"Vertical", K::Key, C::UpArrow, C::DownArrow, C::W, C::S, 3, 0.001f, 3, true, false, 0},
        {"Fire1", K::Key, C::LeftControl, C::None, C::Mouse0, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", K::Key, C::LeftAlt, C::None, C::Mouse1, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", K::Key, C::LeftShift, C::None, C::Mouse2, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Jump", K::Key, C::Space, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Submit", K::Key, C::Return, C::None, C::KeypadEnter, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Cancel", K::Key, C::Escape, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Mouse X", K::Mouse, C::None, C::None, C::None, C::None, 0, 0, 0.1f, false, false, 0},
        {"Mouse Y", K::Mouse, C::None, C::None, C::None, C::None, 0, 0, 0.1f, false, false, 1},
        {"Mouse ScrollWheel", K::Mouse, C::None, C::None, C::None, C::None, 0, 0, 0.1f, false, false, 2},
        // A game controller: left stick (y reported down-positive, so inverted) and face buttons.
        {"Horizontal", K::Joystick, C::None, C::None, C::None, C::None, 0, 0.19f, 1, false, false, 0},
        {"Vertical", K::Joystick, C::None, C::None, C::None, C::None, 0, 0.19f, 1, false, true, 1},
        {"Joystick X", K::Joystick, C::None, C::None, C::None, C::None, 0, 0.19f, 1, false, false, 0},
        {"Joystick Y", K::Joystick, C::None, C::None, C::None, C::None, 0, 0.19f, 1, false, true, 1},
        {"Fire1", K::Key, C::JoystickButton0, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", K::Key, C::JoystickButton1, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", K::Key, C::JoystickButton2, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Jump", K::Key, C::JoystickButton3, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Submit", K::Key, C::JoystickButton0, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        {"Cancel", K::Key, C::JoystickButton1, C::None, C::None, C::None, 1000, 0.001f, 1000, false, false, 0},
        // Pause apart from Cancel: on a phone Escape is the back key, which leaves the game. P on a
        // keyboard, the pause button on the screen, Start on a controller.
        {"Pause", K::Key, C::P, C::None, C::JoystickButton6, C::None, 1000, 0.001f, 1000, false, false, 0},
    };
    return table;
}
} // namespace ft
