#include "harness/SceneHarness.h"

#include "engine/core/Random.h"

namespace ft
{
SceneHarness::SceneHarness(unsigned long long seed)
{
    RegisterHarnessTypes();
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
