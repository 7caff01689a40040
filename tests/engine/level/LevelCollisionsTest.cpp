// "settings"/"collisions": the layer pairs of a level whose colliders do not touch.
#include "LevelTestSupport.h"

#include "engine/level/LevelSaver.h"
#include "engine/level/LevelSettings.h"
#include "engine/physics/Layers.h"

#include <memory>

namespace ft::leveltest
{
namespace
{
// The settings go between the braces, so callers pass bare members such as "layers": {...} and
// join several with commas.
std::string LevelWithSettings(const std::string& settings)
{
    return R"({"format": 1, "settings": {)" + settings + R"(},
      "objects": [ { "name": "Ground", "components": [ { "type": "BoxCollider" } ] } ]})";
}

class LevelCollisionsTest : public LevelFixture
{
protected:
    // Layers is reached through static calls and keeps its pairs when the scene is gone. Without
    // the reset, pairs ignored here would carry over into later tests of the same process.
    ~LevelCollisionsTest() override { Layers::ResetToDefaults(); }

    std::unique_ptr<Scene> Build(const std::string& text, std::vector<LoadProblem>& problems)
    {
        return LevelLoader::BuildFromText(h.engine, text, "collisions.json", problems);
    }
    // Returns void so that ASSERT_NE can be used. Problems count as failures even if a scene came
    // back. The scene moves into the engine and one frame runs before a test asks Layers about
    // pairs.
    void Activate(const std::string& text)
    {
        std::vector<LoadProblem> problems;
        std::unique_ptr<Scene> scene = Build(text, problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        ASSERT_NE(scene, nullptr);
        h.engine.SetScene(std::move(scene));
        h.StepFrames(1);
    }
};

// Pairs 10 with 11 by name and 9 with 3 by number. Layer 3 has no name in this table, which
// matters when the level is saved.
const std::string named = R"("layers": {"9": "LocalPlayer", "10": "PlayerHitZone", "11": "MissionVolume"},
    "collisions": [["PlayerHitZone", "MissionVolume"], [9, 3]])";
} // namespace

TEST_F(LevelCollisionsTest, PairsByNameOrNumberStopTouchingForTheLevelAndOnlyForIt)
{
    Activate(LevelWithSettings(named));
    EXPECT_FALSE(Layers::Collide(10, 11));
    // The pair was written in one order but must hold in both.
    EXPECT_FALSE(Layers::Collide(11, 10));
    EXPECT_FALSE(Layers::Collide(9, 3));
    EXPECT_TRUE(Layers::Collide(10, 0)) << "the hit zone still meets everything else";
    // Layers 9 and 11 each stand in a pair, but not in the same one, so they still touch.
    EXPECT_TRUE(Layers::Collide(9, 11));
    EXPECT_TRUE(Layers::Collide(10, 10));
    const auto& pairs = LevelInfo::Settings(h.scene()).ignoredCollisions;
    ASSERT_EQ(pairs.size(), 2u);
    // Names are resolved to numbers on loading, and the order of the pair is kept.
    EXPECT_EQ(pairs[0], (std::array<int, 2>{10, 11}));

    // Saved as it was written: names where the level names the layer.
    std::vector<LoadProblem> problems;
    const nlohmann::json saved = LevelSaver::Save(h.scene(), problems);
    // The level wrote [9, 3]. Layer 9 is named and layer 3 is not, so the pair comes back as
    // ["LocalPlayer", 3].
    EXPECT_EQ(saved["settings"]["collisions"], nlohmann::json::parse(R"([["PlayerHitZone", "MissionVolume"], ["LocalPlayer", 3]])"));

    // The next level brings its own matrix: without "collisions" every pair touches again.
    Activate(LevelWithSettings(R"("layers": {"10": "PlayerHitZone"})"));
    EXPECT_TRUE(Layers::Collide(10, 11));
    EXPECT_TRUE(Layers::Collide(9, 3));
    // With no pairs the key is left out rather than saved as an empty list.
    EXPECT_FALSE(LevelSaver::Save(h.scene(), problems)["settings"].contains("collisions"));
}

TEST_F(LevelCollisionsTest, BadPairsNameTheirPlace)
{
    struct Case
    {
        const char* collisions;
        const char* problem;
    } const cases[] = {
        {R"({"PlayerHitZone": "MissionVolume"})", "/settings/collisions: expected a list of layer pairs"},
        {R"([["PlayerHitZone"]])", "/settings/collisions/0: expected a pair of layers"},
        {R"(["PlayerHitZone", "MissionVolume"])", "/settings/collisions/0: expected a pair of layers"},
        {R"([[10, 11], ["PlayerHitZone", "Ship"]])", "/settings/collisions/1/1: no layer named 'Ship'"},
        {R"([[10, 32]])", "/settings/collisions/0/1: expected a layer number 0..31 or a layer name"},
        {R"([[true, 11]])", "/settings/collisions/0/0: expected a layer number 0..31 or a layer name"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.collisions);
        std::vector<LoadProblem> problems;
        // "collisions" is written ahead of "layers", so names must resolve even when their table
        // comes later in the text.
        const std::string settings =
            R"("collisions": )" + std::string(c.collisions) + R"(, "layers": {"10": "PlayerHitZone", "11": "MissionVolume"})";
        EXPECT_EQ(Build(LevelWithSettings(settings), problems), nullptr);
        ASSERT_FALSE(problems.empty()); // a flat pair is two bad entries
        EXPECT_NE(problems[0].ToString().find(std::string("collisions.json: ") + c.problem), std::string::npos)
            << problems[0].ToString();
    }
}
} // namespace ft::leveltest
