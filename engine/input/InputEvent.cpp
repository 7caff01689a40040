/*
 * Builds raw input events and turns them into compact JSON and back. The static makers fill in the
 * fields their kind uses and leave the rest at their defaults. ToJson writes the kind's name under
 * "t" and then that kind's fields; FromJson reads the name first, because it decides which other
 * members are looked at and checked. Both directions share one name table, so the spelling written
 * is the spelling accepted.
 */
#include "engine/input/InputEvent.h"

#include <array>
#include <string_view>

namespace ft
{
namespace
{
// Indexed by the numeric value of InputEvent::Type, so the order must match the enum: "joystick"
// at index 10 stands for Type::JoystickAxis. A kind inserted in the enum needs its name at the
// same position here, or the kinds after it are written and read under the wrong names.
constexpr std::array<std::string_view, 13> typeNames = {
    "keyDown",   "keyUp",   "mouseMove", "mouseDown", "mouseUp", "scroll",      "touchDown",
    "touchMove", "touchUp", "touchCancel", "joystick", "setAxis", "releaseAxis",
};

std::string_view TypeName(InputEvent::Type t) { return typeNames[static_cast<size_t>(t)]; }

// Looks for an exact, case-sensitive match and casts the index found back to the enum value.
std::optional<InputEvent::Type> ParseType(std::string_view name)
{
    for (size_t i = 0; i < typeNames.size(); ++i)
        if (typeNames[i] == name)
            return static_cast<InputEvent::Type>(i);
    return std::nullopt;
}

nlohmann::json Pair(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }

// A missing pair counts as success and leaves `out` untouched, which in FromJson is the zero of a
// fresh event. A pair that is present must hold exactly two numbers: [1, 2, 3] or [1, "2"] fails
// with `error` set.
bool ReadPair(const nlohmann::json& j, const char* key, Vec2& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end())
        return true; // optional; zero
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    {
        error = std::string("\"") + key + "\" must be [x, y]";
        return false;
    }
    out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// Unlike ReadPair, a missing member is an error here. A value such as 2.0 is refused as well,
// since the JSON library holds it as a floating-point number, not an integer.
bool ReadInt(const nlohmann::json& j, const char* key, int& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer())
    {
        error = std::string("\"") + key + "\" must be a whole number";
        return false;
    }
    out = it->get<int>();
    return true;
}
} // namespace

InputEvent InputEvent::Key(KeyCode code, bool down)
{
    InputEvent e;
    e.type = down ? Type::KeyDown : Type::KeyUp;
    e.key = code;
    return e;
}

InputEvent InputEvent::MouseMove(Vec2 position, Vec2 delta)
{
    InputEvent e;
    e.type = Type::MouseMove;
    e.position = position;
    e.delta = delta;
    return e;
}

InputEvent InputEvent::MouseButton(int button, bool down)
{
    InputEvent e;
    e.type = down ? Type::MouseDown : Type::MouseUp;
    e.index = button;
    return e;
}

InputEvent InputEvent::Scroll(Vec2 delta)
{
    InputEvent e;
    e.type = Type::Scroll;
    e.delta = delta;
    return e;
}

// Serves all the touch kinds; the caller chooses which one, and the type is stored unchecked.
InputEvent InputEvent::Finger(Type type, int fingerId, Vec2 position)
{
    InputEvent e;
    e.type = type;
    e.index = fingerId;
    e.position = position;
    return e;
}

InputEvent InputEvent::Joystick(int axis, float value)
{
    InputEvent e;
    e.type = Type::JoystickAxis;
    e.index = axis;
    e.value = value;
    return e;
}

InputEvent InputEvent::Axis(std::string name, float value)
{
    InputEvent e;
    e.type = Type::SetAxis;
    e.axis = std::move(name);
    e.value = value;
    return e;
}

InputEvent InputEvent::Release(std::string name)
{
    InputEvent e;
    e.type = Type::ReleaseAxis;
    e.axis = std::move(name);
    return e;
}

nlohmann::json InputEvent::ToJson() const
{
    nlohmann::json j{{"t", TypeName(type)}};
    // Only the members listed for a kind are written. FromJson gives the others their defaults, so
    // a value placed in a field the kind does not use is lost on the way through JSON.
    switch (type)
    {
    case Type::KeyDown:
    case Type::KeyUp:
        j["key"] = KeyCodeName(key);
        break;
    case Type::MouseMove:
        j["pos"] = Pair(position);
        j["delta"] = Pair(delta);
        break;
    case Type::MouseDown:
    case Type::MouseUp:
        j["button"] = index;
        break;
    case Type::Scroll:
        j["delta"] = Pair(delta);
        break;
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::TouchCancel:
        j["finger"] = index;
        j["pos"] = Pair(position);
        break;
    case Type::JoystickAxis:
        j["axis"] = index;
        j["value"] = value;
        break;
    case Type::SetAxis:
        j["name"] = axis;
        j["value"] = value;
        break;
    case Type::ReleaseAxis:
        j["name"] = axis;
        break;
    }
    return j;
}

std::optional<InputEvent> InputEvent::FromJson(const nlohmann::json& j, std::string& error)
{
    if (!j.is_object() || !j.contains("t") || !j["t"].is_string())
    {
        error = "an input event is an object with \"t\" naming its kind";
        return std::nullopt;
    }
    // The string check above has to come first, because get_ref throws when the JSON value has
    // another type.
    auto type = ParseType(j["t"].get_ref<const std::string&>());
    if (!type)
    {
        error = "unknown input event kind '" + j["t"].get<std::string>() + "'";
        return std::nullopt;
    }
    InputEvent e;
    e.type = *type;
    switch (e.type)
    {
    case Type::KeyDown:
    case Type::KeyUp: {
        auto it = j.find("key");
        // Stays empty when "key" is missing, has the wrong type, or is not recognised by the
        // parser it is given to, so the single test below covers all of these.
        std::optional<KeyCode> code;
        if (it != j.end() && it->is_string())
            code = ParseKeyCode(it->get_ref<const std::string&>());
        else if (it != j.end() && it->is_number_integer())
            code = KeyCodeFromNumber(it->get<long long>());
        if (!code)
        {
            error = "\"key\" must name a key (\"W\", \"Space\") or give its code";
            return std::nullopt;
        }
        e.key = *code;
        break;
    }
    case Type::MouseMove:
        if (!ReadPair(j, "pos", e.position, error) || !ReadPair(j, "delta", e.delta, error))
            return std::nullopt;
        break;
    case Type::MouseDown:
    case Type::MouseUp:
        if (!ReadInt(j, "button", e.index, error))
            return std::nullopt;
        // Checked here so that a hand-written script or damaged recording cannot deliver a button
        // number outside the known range.
        if (e.index < 0 || e.index >= mouseButtonCount)
        {
            error = "\"button\" must be 0.." + std::to_string(mouseButtonCount - 1);
            return std::nullopt;
        }
        break;
    case Type::Scroll:
        if (!ReadPair(j, "delta", e.delta, error))
            return std::nullopt;
        break;
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::TouchCancel:
        // The finger id is required but "pos" is not: a touch without one lands at (0, 0).
        if (!ReadInt(j, "finger", e.index, error) || !ReadPair(j, "pos", e.position, error))
            return std::nullopt;
        if (e.index < 0)
        {
            error = "\"finger\" must not be negative";
            return std::nullopt;
        }
        break;
    case Type::JoystickAxis:
        if (!ReadInt(j, "axis", e.index, error))
            return std::nullopt;
        if (!j.contains("value") || !j["value"].is_number())
        {
            error = "\"value\" must be a number";
            return std::nullopt;
        }
        e.value = j["value"].get<float>();
        break;
    case Type::SetAxis:
    case Type::ReleaseAxis:
        if (!j.contains("name") || !j["name"].is_string())
        {
            error = "\"name\" must name an axis";
            return std::nullopt;
        }
        e.axis = j["name"].get<std::string>();
        // A release needs just the name; a "value" given with it is ignored.
        if (e.type == Type::SetAxis)
        {
            if (!j.contains("value") || !j["value"].is_number())
            {
                error = "\"value\" must be a number";
                return std::nullopt;
            }
            e.value = j["value"].get<float>();
        }
        break;
    }
    return e;
}
} // namespace ft
