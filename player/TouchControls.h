#pragma once
// The on-screen controls the first-person player looks for in a level, by object name.

namespace ft
{
class Scene;

namespace TouchControls
{
/// The movement stick's object (a FloatingJoystick on it).
inline constexpr const char* joystickObject = "LeftJoystick";
/// The look field's object (a FixedTouchField on it).
inline constexpr const char* lookFieldObject = "TouchFieldPanel";

/// Desktop play (--controls keyboard): takes both out of a freshly loaded level, before any
/// component has started, so the player moves with the keys and looks with the mouse.
void Remove(Scene& scene);
} // namespace TouchControls
} // namespace ft
