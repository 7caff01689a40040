/*
 * Turns key codes into names and back, and reads them from JSON. One constexpr table of code and
 * name pairs backs everything: code lookups search it directly by halving, while the code list and
 * the name index are built from it on first use and kept for the rest of the run. A number becomes
 * a key only if it is in range and has a row in the table, and the JSON reader sends strings
 * through the name index and integers through that number check. A new key therefore needs a row
 * here, at its place in code order.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace ft
{
namespace
{
// One row of the table that every lookup in these functions is based on.
struct KeyName
{
    // The sort key: FindByCode's binary search works only while the rows ascend by this value.
    KeyCode code;
    // Views a string literal, so it stays valid for the whole run and can be handed out or used as
    // a map key without a copy.
    std::string_view name;
};

// In increasing code order; one name per code.
constexpr KeyName keyNames[] = {
    {KeyCode::None, "None"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Clear, "Clear"},
    {KeyCode::Return, "Return"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Space, "Space"},
    {KeyCode::Exclaim, "Exclaim"},
    {KeyCode::DoubleQuote, "DoubleQuote"},
    {KeyCode::Hash, "Hash"},
    {KeyCode::Dollar, "Dollar"},
    {KeyCode::Percent, "Percent"},
    {KeyCode::Ampersand, "Ampersand"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::LeftParen, "LeftParen"},
    {KeyCode::RightParen, "RightParen"},
    {KeyCode::Asterisk, "Asterisk"},
    {KeyCode::Plus, "Plus"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::Colon, "Colon"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Less, "Less"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::Greater, "Greater"},
    {KeyCode::Question, "Question"},
    {KeyCode::At, "At"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::Caret, "Caret"},
    {KeyCode::Underscore, "Underscore"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket"},
    {KeyCode::Pipe, "Pipe"},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket"},
    {KeyCode::Tilde, "Tilde"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadPeriod, "KeypadPeriod"},
    {KeyCode::KeypadDivide, "KeypadDivide"},
    {KeyCode::KeypadMultiply, "KeypadMultiply"},
    {KeyCode::KeypadMinus, "KeypadMinus"},
    {KeyCode::KeypadPlus, "KeypadPlus"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::KeypadEquals, "KeypadEquals"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::F13, "F13"},
    {KeyCode::F14, "F14"},
    {KeyCode::F15, "F15"},
    {KeyCode::Numlock, "Numlock"},
    {KeyCode::CapsLock, "CapsLock"},
    {KeyCode::ScrollLock, "ScrollLock"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightCommand, "RightCommand"},
    {KeyCode::LeftCommand, "LeftCommand"},
    {KeyCode::LeftWindows, "LeftWindows"},
    {KeyCode::RightWindows, "RightWindows"},
    {KeyCode::AltGr, "AltGr"},
    {KeyCode::Help, "Help"},
    {KeyCode::Print, "Print"},
    {KeyCode::SysReq, "SysReq"},
    {KeyCode::Break, "Break"},
    {KeyCode::Menu, "Menu"},
    {KeyCode::Mouse0, "Mouse0"},
    {KeyCode::Mouse1, "Mouse1"},
    {KeyCode::Mouse2, "Mouse2"},
    {KeyCode::Mouse3, "Mouse3"},
    {KeyCode::Mouse4, "Mouse4"},
    {KeyCode::Mouse5, "Mouse5"},
    {KeyCode::Mouse6, "Mouse6"},
    {KeyCode::JoystickButton0, "JoystickButton0"},
    {KeyCode::JoystickButton1, "JoystickButton1"},
    {KeyCode::JoystickButton2, "JoystickButton2"},
    {KeyCode::JoystickButton3, "JoystickButton3"},
    {KeyCode::JoystickButton4, "JoystickButton4"},
    {KeyCode::JoystickButton5, "JoystickButton5"},
    {KeyCode::JoystickButton6, "JoystickButton6"},
    {KeyCode::JoystickButton7, "JoystickButton7"},
    {KeyCode::JoystickButton8, "JoystickButton8"},
    {KeyCode::JoystickButton9, "JoystickButton9"},
    {KeyCode::JoystickButton10, "JoystickButton10"},
    {KeyCode::JoystickButton11, "JoystickButton11"},
    {KeyCode::JoystickButton12, "JoystickButton12"},
    {KeyCode::JoystickButton13, "JoystickButton13"},
    {KeyCode::JoystickButton14, "JoystickButton14"},
    {KeyCode::JoystickButton15, "JoystickButton15"},
    {KeyCode::JoystickButton16, "JoystickButton16"},
    {KeyCode::JoystickButton17, "JoystickButton17"},
    {KeyCode::JoystickButton18, "JoystickButton18"},
    {KeyCode::JoystickButton19, "JoystickButton19"},
};

// Copies just the codes out of the table, because a span of KeyCode needs them side by side in
// memory without the names between them.
const std::array<KeyCode, std::size(keyNames)>& CodeList()
{
    // The lambda runs once, on the first call, and later calls reuse the finished array. The order
    // of the rows carries over, which gives AllKeyCodes its increasing order.
    static const auto list = [] {
        std::array<KeyCode, std::size(keyNames)> out{};
        for (size_t i = 0; i < std::size(keyNames); ++i)
            out[i] = keyNames[i].code;
        return out;
    }();
    return list;
}

// Finds a code's row by binary search, or returns null for a number in one of the gaps. For 65 the
// search stops at LeftBracket (91), the first code not below it, and since 91 is not 65 the result
// is null.
const KeyName* FindByCode(KeyCode code)
{
    auto it = std::lower_bound(std::begin(keyNames), std::end(keyNames), code,
                               [](const KeyName& k, KeyCode c) { return k.code < c; });
    // The end test has to come first: a code above the last row, such as 400, gives the end
    // iterator, which must not be dereferenced.
    return it != std::end(keyNames) && it->code == code ? &*it : nullptr;
}
} // namespace

// The span points into a function-local static array, so callers may keep it as long as the
// program runs.
std::span<const KeyCode> AllKeyCodes() { return CodeList(); }

// Accepts any value cast to KeyCode, including ones with no enumerator, because the table decides
// what exists.
std::string_view KeyCodeName(KeyCode code)
{
    const KeyName* k = FindByCode(code);
    return k ? k->name : std::string_view();
}

// Looks the name up in a hash index. The match is case-sensitive and nothing is trimmed, so
// "escape" and " E" are both unknown. "None" is a valid name and gives KeyCode::None, which is
// different from nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name)
{
    // Built on the first call. The keys are views of the table's literals, so the map holds no
    // dangling text whatever string the caller passes in.
    static const auto byName = [] {
        std::unordered_map<std::string_view, KeyCode> m;
        for (const KeyName& k : keyNames)
            m.emplace(k.name, k.code);
        return m;
    }();
    auto it = byName.find(name);
    if (it == byName.end())
        return std::nullopt;
    return it->second;
}

// Succeeds only for numbers that have a row: 27 gives Escape, 0 gives None, while 65 is within
// range but falls in the gap between At (64) and LeftBracket (91) and gives nullopt.
std::optional<KeyCode> KeyCodeFromNumber(long long number)
{
    // Checked while the number is still a long long. After narrowing to int, a value like
    // 4294967323 (2^32 + 27) would typically wrap to 27 and pass as Escape.
    if (number < 0 || number >= keyCodeLimit)
        return std::nullopt;
    auto code = static_cast<KeyCode>(number);
    if (!FindByCode(code))
        return std::nullopt;
    return code;
}

// Assigns the key only on success. On each failing path one error goes to the context and the old
// value stays, so a default set beforehand survives bad data.
void FieldCodec<KeyCode>::Read(KeyCode& v, const nlohmann::json& j, LoadContext& ctx)
{
    if (j.is_string())
    {
        // Borrows the string inside the JSON value instead of copying it; the view is used only
        // during this call.
        if (auto code = ParseKeyCode(j.get_ref<const std::string&>()))
        {
            v = *code;
            return;
        }
        ctx.Error("unknown key name '" + j.get<std::string>() + "' (names such as \"E\", \"Escape\", \"LeftShift\")");
        return;
    }
    // True for signed and unsigned integers but not for floating-point values, so 27.0 is refused
    // below even though 27 is Escape.
    if (j.is_number_integer())
    {
        if (auto code = KeyCodeFromNumber(j.get<long long>()))
        {
            v = *code;
            return;
        }
        ctx.Error("no key has the code " + std::to_string(j.get<long long>()));
        return;
    }
    // Reached by null, booleans, fractions, arrays and objects.
    ctx.Error("expected a key name (\"Escape\") or a key code number (27)");
}
} // namespace ft
