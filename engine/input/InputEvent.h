#pragma once
// One raw input event: what a platform source, a script or a recording hands to the input service.
// Every source speaks this one vocabulary, so recording a session means writing these per frame,
// and a replay feeds them back unchanged.
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace ft
{
struct InputEvent
{
    enum class Type
    {
        KeyDown,
        KeyUp,
        MouseMove,     ///< position (pixels, origin bottom-left) and delta since the last move
        MouseDown,     ///< index: button (0 left, 1 right, 2 middle)
        MouseUp,
        Scroll,        ///< delta: wheel steps, y up positive
        TouchDown,     ///< index: finger id; position in pixels, origin bottom-left
        TouchMove,
        TouchUp,
        TouchCancel,
        JoystickAxis,  ///< index: controller axis (0 left stick x, 1 left stick y down positive); value -1..1
        SetAxis,       ///< axis: a named axis held at value until released (scripts and autopilots)
        ReleaseAxis,
    };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int index = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
    float value = 0.0f;
    std::string axis;

    static InputEvent Key(KeyCode code, bool down);
    static InputEvent MouseMove(Vec2 position, Vec2 delta);
    static InputEvent MouseButton(int button, bool down);
    static InputEvent Scroll(Vec2 delta);
    static InputEvent Finger(Type type, int fingerId, Vec2 position);
    static InputEvent Joystick(int axis, float value);
    static InputEvent Axis(std::string name, float value);
    static InputEvent Release(std::string name);

    bool operator==(const InputEvent&) const = default;

    /// Compact JSON: {"t": "keyDown", "key": "W"}, {"t": "touchMove", "finger": 1, "pos": [x, y]} ...
    nlohmann::json ToJson() const;
    /// The inverse of ToJson; nullopt with `error` set for anything malformed.
    static std::optional<InputEvent> FromJson(const nlohmann::json& j, std::string& error);
};
} // namespace ft
