/*
 * Tests the table that ties key codes to names and numbers, and the codec that reads and writes a
 * key in level data. The first test walks the whole table in both directions, and the next ones
 * pin particular numbers and inputs that must be refused. The last runs the codec with a load
 * context, which collects problems with their place in the file instead of stopping.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>

#include <set>

using namespace ft;

TEST(KeyCode, EveryCodeHasOneNameThatParsesBack)
{
    // The set keeps views and not copies, so the names must live in storage that outlasts the call
    // to KeyCodeName.
    std::set<std::string_view> names;
    // Starts below zero so that a code of 0 may come first. Demanding a strict rise also rules out
    // a code listed twice.
    int previous = -1;
    // Without a lower bound an empty table would pass, because the loop would check nothing.
    ASSERT_GT(AllKeyCodes().size(), 150u);
    for (KeyCode code : AllKeyCodes())
    {
        std::string_view name = KeyCodeName(code);
        SCOPED_TRACE(std::string(name) + " " + std::to_string(static_cast<int>(code)));
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
        EXPECT_GT(static_cast<int>(code), previous) << "codes listed out of order";
        previous = static_cast<int>(code);
        ASSERT_TRUE(ParseKeyCode(name).has_value());
        EXPECT_EQ(*ParseKeyCode(name), code);
        EXPECT_EQ(KeyCodeFromNumber(static_cast<int>(code)), code);
    }
}

TEST(KeyCode, NumbersThatLevelDataAndSettingsUse)
{
    // Data may store a key as its number, so renumbering a code would change what existing files
    // mean. Letters, digits and control keys have their ASCII values, with lower case for letters:
    // E is 101.
    struct Case { const char* name; int code; } const cases[] = {
        {"E", 101},          {"A", 97},          {"Z", 122},          {"Alpha1", 49},      {"Backspace", 8},
        {"Tab", 9},          {"Return", 13},     {"Escape", 27},      {"Space", 32},       {"UpArrow", 273},
        {"LeftArrow", 276},  {"F1", 282},        {"F12", 293},        {"RightShift", 303}, {"LeftShift", 304},
        {"RightControl", 305}, {"LeftControl", 306}, {"LeftAlt", 308}, {"Mouse0", 323},   {"Mouse6", 329},
        {"JoystickButton0", 330},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseKeyCode(c.name), static_cast<KeyCode>(c.code));
        EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(c.code)), c.name);
    }
}

TEST(KeyCode, UnknownNamesAndNumbersAreRejected)
{
    // Names must match exactly: case counts, spaces are not trimmed, and a modifier needs its
    // side. "Mouse7" is one past the last mouse button.
    for (const char* bad : {"", "e", "escape", "Shift", "Mouse7", " E"})
        EXPECT_FALSE(ParseKeyCode(bad).has_value()) << bad;
    // 200 and 314 lie between valid codes, so a plain range check would not be enough to refuse
    // them.
    for (long long bad : {-1LL, 1LL, 65LL, 200LL, 314LL, 350LL, 100000LL})
        EXPECT_FALSE(KeyCodeFromNumber(bad).has_value()) << bad;
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(65)), ""); // upper-case letters are not codes
}

TEST(KeyCode, LevelFieldReadsNameOrNumberAndReportsTheRest)
{
    struct Case { nlohmann::json value; std::optional<KeyCode> expected; const char* error; } const cases[] = {
        {"LeftShift", KeyCode::LeftShift, nullptr},
        {101, KeyCode::E, nullptr},
        {"Shift", std::nullopt, "unknown key name 'Shift'"},
        {1000, std::nullopt, "no key has the code 1000"},
        {true, std::nullopt, "expected a key name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.dump());
        LoadContext ctx;
        ctx.file = "levels/x.json";
        ctx.pointer = "/objects/0/components/0/pauseKey";
        // No case expects Escape, so a value left untouched by a failed read can be told from one
        // that was stored.
        KeyCode k = KeyCode::Escape;
        FieldCodec<KeyCode>::Read(k, c.value, ctx);
        if (c.expected)
        {
            EXPECT_FALSE(ctx.HasErrors());
            EXPECT_EQ(k, *c.expected);
        }
        else
        {
            ASSERT_EQ(ctx.problems.size(), 1u);
            EXPECT_NE(ctx.problems[0].ToString().find(c.error), std::string::npos) << ctx.problems[0].ToString();
            EXPECT_NE(ctx.problems[0].ToString().find("levels/x.json: /objects/0/components/0/pauseKey"),
                      std::string::npos);
            EXPECT_EQ(k, KeyCode::Escape);
        }
    }
    SaveContext save;
    // Saving uses the name even though reading also takes numbers, so a key loaded as 101 would be
    // written back as "E".
    EXPECT_EQ(FieldCodec<KeyCode>::Write(KeyCode::LeftShift, save), "LeftShift");
}
