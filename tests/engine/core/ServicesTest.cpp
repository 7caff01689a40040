/*
 * Checks three engine services: seeded random numbers, a settings store backed by a JSON file, and
 * a callback list. The tests share no objects of their own. Random is reached through static
 * calls, so its test seeds it before drawing. The settings test passes values from one store to
 * the next only through a file in a temporary directory named after the process id.
 */
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/scene/Callback.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace ft;
namespace fs = std::filesystem;

TEST(Random, SeededRangesStayInsideTheirBounds)
{
    Random::InitState(42);
    // Must stay the first draw after seeding, since the last check reseeds and compares its own
    // first draw with this one.
    float first = Random::Value();
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i)
    {
        int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3); // exclusive upper end
        sawMin |= n == 0;
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(math::Magnitude(Random::InsideUnitSphere()), 1.0001f);
        ASSERT_NEAR(math::Magnitude(Random::OnUnitSphere()), 1.0f, 1e-4f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0001f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(42);
    EXPECT_EQ(Random::Value(), first); // same seed, same numbers
}

TEST(Settings, SurviveReloadAndKeepADamagedFileAside)
{
    fs::path dir = fs::temp_directory_path() / ("ft_settings_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    std::string file = (dir / "settings.json").string();
    {
        Settings s(file);
        s.SetString("Pause", "P");
        s.SetInt("Count", 3);
        s.SetFloat("Volume", 0.5f);
    }
    {
        Settings s(file);
        EXPECT_EQ(s.GetString("Pause"), "P");
        EXPECT_EQ(s.GetInt("Count"), 3);
        EXPECT_FLOAT_EQ(s.GetFloat("Volume"), 0.5f);
        EXPECT_EQ(s.GetInt("Missing", 9), 9);
        EXPECT_EQ(s.GetInt("Pause", 1), 1); // wrong type falls back
    }
    // No temporary file is left behind by a save.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "settings.json");

    { std::ofstream(file) << "{ \"Pause\": \"P\", "; } // torn write by some other program
    // Constructed before the store so that a warning logged during loading is captured.
    LogCapture log;
    Settings damaged(file);
    EXPECT_FALSE(damaged.HasKey("Pause"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);
    int aside = 0;
    // A match at position 0 means the name starts with this prefix, and each such file adds 1.
    for (auto& e : fs::directory_iterator(dir))
        aside += e.path().filename().string().find("settings.json.damaged-") == 0;
    EXPECT_EQ(aside, 1);
    fs::remove_all(dir);
}

TEST(CallbackList, ListenersMayChangeWhileRaised)
{
    CallbackList<int> list;
    std::vector<int> calls;
    // Captured by reference, because the id is assigned only after the first listener has been
    // built.
    int second = 0;
    int first = list.Add([&](int v) {
        calls.push_back(v);
        list.Remove(second);                                // removed: not called this time
        list.Add([&](int x) { calls.push_back(100 + x); }); // added: called next time
    });
    second = list.Add([&](int v) { calls.push_back(-v); });
    list.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    // Leaves just the listener added during the first raise, so raising 2 appends 100 + 2 = 102
    // and nothing else.
    list.Remove(first);
    list.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 102}));
}
