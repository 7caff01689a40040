#pragma once
// The fixture the level tests share: the test classes registered, an engine, and loading helpers.
#include "LevelTestTypes.h"

#include "engine/level/LevelLoader.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ft::leveltest
{
class LevelFixture : public ::testing::Test
{
protected:
    LevelFixture()
    {
        RegisterLevelTestTypes();
        Events().clear();
    }

    /// Loads the level into the harness engine; fails the test with every problem otherwise.
    Scene& Load(const std::string& file)
    {
        std::vector<LoadProblem> problems;
        bool loaded = LevelLoader::Load(h.engine, file, problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        EXPECT_TRUE(loaded) << file;
        return h.scene();
    }

    GameObject& Object(const std::string& path) { return h.Find(path); }
    LevelTestMover& Mover(const std::string& path, int index = 0)
    {
        auto movers = Object(path).GetComponents<LevelTestMover>();
        if (static_cast<size_t>(index) >= movers.size())
            throw std::runtime_error("no LevelTestMover " + std::to_string(index) + " on " + path);
        return *movers[static_cast<size_t>(index)];
    }

    SceneHarness h;
};
} // namespace ft::leveltest
