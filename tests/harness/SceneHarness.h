#pragma once
// A small headless scene for tests: null back ends, a seeded random source, fixed frames, and a
// log capture that fails the test on any error it was not told to expect.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft
{
/// Registers the classes the test binary links (the engine's, or every folder's).
void RegisterHarnessTypes();

class SceneHarness
{
public:
    /// An empty scene; frames are 1/64 s unless changed.
    explicit SceneHarness(unsigned long long seed = 1);
    ~SceneHarness();

    Engine engine;
    LogCapture log;
    double frameDt = 1.0 / 64.0;

    Scene& scene() { return engine.scene(); }
    GameObject& Create(std::string name, Transform* parent = nullptr)
    {
        return scene().CreateObject(std::move(name), parent);
    }
    GameObject& Find(std::string_view nameOrPath);

    void StepFrames(int n);
    void StepSeconds(double seconds);

    /// The test expects this error (by fragment); it no longer fails the test.
    void ExpectError(std::string fragment) { expectedErrors.push_back(std::move(fragment)); }
    /// Errors logged so far that no ExpectError covers.
    std::vector<std::string> UnexpectedErrors() const;

private:
    std::vector<std::string> expectedErrors;
};
} // namespace ft
