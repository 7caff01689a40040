/*
 * Sets up and drives a headless engine for tests, and turns errors that the test did not announce
 * into failures when the harness is destroyed. The constructor registers types and redirects the
 * settings before it makes the scene, and the step methods then run whole frames of frameDt. Since
 * the captured log is judged in the destructor, ExpectError may be called before or after the
 * error it covers.
 */
#include "harness/SceneHarness.h"

#include "engine/core/Random.h"
#include "engine/core/Settings.h"

#include <filesystem>
#include <unistd.h>

namespace ft
{
SceneHarness::SceneHarness(unsigned long long seed)
{
    RegisterHarnessTypes();
    // Tests never read or write the player's own settings: the process starts on an empty store
    // of its own (tests of the store point it elsewhere themselves).
    static const bool ownStore = [] {
        // The process id keeps test processes running side by side off each other's file; the
        // removal clears a leftover from an earlier process with the same id.
        const auto file = std::filesystem::temp_directory_path() / ("ft_tests_settings_" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(file);
        Settings::UseFile(file.string());
        return true;
    }();
    (void)ownStore;
    Random::InitState(seed);
    Log::SetConsole(false);
    engine.headless = true;
    engine.NewScene("Test");
}

SceneHarness::~SceneHarness()
{
    for (const std::string& e : UnexpectedErrors())
        ADD_FAILURE() << "unexpected error: " << e;
}

GameObject& SceneHarness::Find(std::string_view nameOrPath)
{
    GameObject* o = scene().FindIncludingInactive(nameOrPath);
    if (!o)
        throw std::runtime_error("SceneHarness::Find: no object '" + std::string(nameOrPath) + "'");
    return *o;
}

void SceneHarness::StepFrames(int n)
{
    for (int i = 0; i < n; ++i)
        engine.Frame(frameDt);
}

void SceneHarness::StepSeconds(double seconds)
{
    // Rounds to the nearest whole frame: 0.25 s at 1/64 s gives 16 frames.
    int frames = static_cast<int>(seconds / frameDt + 0.5);
    StepFrames(frames);
}

std::vector<std::string> SceneHarness::UnexpectedErrors() const
{
    std::vector<std::string> out;
    for (const LogLine& l : log.Lines())
    {
        if (l.level != LogLevel::Error)
            continue;
        bool expected = false;
        for (const std::string& e : expectedErrors)
            expected |= l.text.find(e) != std::string::npos;
        if (!expected)
            out.push_back(l.text);
    }
    return out;
}
} // namespace ft
