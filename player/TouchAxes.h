#pragma once
// The phone's on-screen stick and look field read as the input axes the desktop uses, so the
// character-motor player's input controllers and mouse looks play the same on either.
#include "engine/math/Math.h"

namespace ft
{
class FixedTouchField;
class FloatingJoystick;
class Input;
class Scene;

namespace TouchAxes
{
/// Look-field drag, in "Mouse X"/"Mouse Y" units per screen pixel (a finger travels further than
/// a mouse for the same turn).
inline constexpr float lookPerPixel = 0.05f;

/// The level's movement stick and look field, found by their object names (null when absent,
/// as in desktop play).
FloatingJoystick* FindStick(Scene& scene);
FixedTouchField* FindLookField(Scene& scene);

/// ("Horizontal", "Vertical"), or the stick's values while it is pushed further than the keys.
Vec2 Move(Input& input, const FloatingJoystick* stick);
/// ("Mouse X", "Mouse Y"), or the look field's drag of this frame while a finger holds it.
Vec2 Look(Input& input, const FixedTouchField* field);
} // namespace TouchAxes
} // namespace ft
