// --watch: an edit of the level on disk is in effect a frame later, with the player kept where it
// stands; a broken edit keeps the running level and says why.
#include "app/LevelWatch.h"
#include "ai/core/Novras.h"
#include "engine/level/LevelLoader.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace ft
{
namespace
{
// Writes a small level to a temporary file, loads it, starts the watch on it and then rewrites the
// file while the scene runs. Level builds the text around one value, which is pasted in as raw
// JSON, so a caller can pass a number or a quoted string. The test reads that value back from the
// guard and the watch's own counters to tell a reload from a refusal.
std::string Level(const std::string& sightDistance)
{
    return R"({ "format": 1, "objects": [
        { "name": "Player", "tag": "Player", "position": [1, 0, 2] },
        { "name": "Guard", "components": [ { "type": "Novras", "sightDistance": )" +
           sightDistance + R"( } ] } ] })";
}

struct LevelWatchTest : ::testing::Test
{
    SceneHarness h;
    // The seed and the fixture's address go into the name so that runs side by side are unlikely
    // to share a file.
    std::string file = (std::filesystem::temp_directory_path() /
                         ("watch_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                          std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json"))
                           .string();

    ~LevelWatchTest() override { std::filesystem::remove(file); }
    void Write(const std::string& text)
    {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the stamp is moved on.
        std::ofstream(file) << text;
        // A new stamp even on a coarse clock.
        std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    }
    // Looks the guard up afresh on each call, so no pointer is held across a reload that may
    // replace the object.
    float SightDistance() { return h.scene().Find("Guard")->GetComponent<Novras>()->sightDistance; }
};

TEST_F(LevelWatchTest, CleanEditIsInEffectAFrameLaterAndABrokenOneKeepsTheLevel)
{
    Write(Level("10"));
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelLoader::Load(h.engine, file, problems));
    LevelWatch& watch = h.engine.Service<LevelWatch>();
    watch.pollSeconds = 0.0;
    watch.Start(file);
    ASSERT_EQ(watch.files().size(), 1u);
    h.StepFrames(2);
    EXPECT_EQ(SightDistance(), 10.0f);
    // The file still says (1, 0, 2), so a reload that took the player's place from the file would
    // fail the check below.
    h.scene().Find("Player")->transform().SetPosition({4, 0, 5}); // the player has walked on

    Write(Level("25"));
    h.StepFrames(1);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_EQ(SightDistance(), 25.0f) << "the edited value, a frame later";
    EXPECT_EQ(h.scene().Find("Player")->transform().position(), Vec3(4, 0, 5)) << "the player stays put";

    // This is still valid JSON, with text where a number belongs, so the refusal has to come from
    // reading the field.
    Write(Level("\"far\""));
    // Three frames with one refusal expected: the same bad file must not be reported again on each
    // poll.
    h.StepFrames(3);
    EXPECT_EQ(watch.refusals(), 1);
    EXPECT_EQ(watch.reloads(), 1);
    EXPECT_EQ(SightDistance(), 25.0f) << "the last good level runs on";
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "has problems; the running level stays"));
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "/objects/1/components/0/sightDistance")) << "the problem with its pointer";
}
} // namespace
} // namespace ft
