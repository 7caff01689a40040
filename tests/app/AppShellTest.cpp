#include "app/FPSlimit.h"
#include "engine/app/Ads.h"
#include "engine/level/LevelLoader.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ft;

namespace
{
int ShowInterLines(const LogCapture& log)
{
    const std::vector<std::string> lines = log.Texts(LogLevel::Info);
    return static_cast<int>(std::count(lines.begin(), lines.end(), "show inter"));
}

/// Stands where a phone build's advertising service would, and writes down what it was asked.
struct RecordingAds : AdService
{
    const LogCapture& log;
    int initialisations = 0;
    /// For each request: "show inter" lines already written, and whether a callback came with it.
    std::vector<int> linesBeforeRequest;
    std::vector<bool> callbackGiven;

    explicit RecordingAds(const LogCapture& capture) : log(capture) {}
    void Initialise() override { ++initialisations; }
    void ShowInterstitial(std::function<void()> onClosed) override
    {
        linesBeforeRequest.push_back(ShowInterLines(log));
        callbackGiven.push_back(static_cast<bool>(onClosed));
    }
};

constexpr const char* launchLevel = R"({
  "format": 1,
  "objects": [
    { "name": "App", "components": [ { "type": "Lancement" }, { "type": "Showinter" },
                                     { "type": "FPSlimit", "target": 30 } ] }
  ]
})";

struct AppShellTest : ::testing::Test
{
    SceneHarness h;
    RecordingAds* ads = nullptr;

    AppShellTest()
    {
        auto recording = std::make_unique<RecordingAds>(h.log);
        ads = recording.get();
        h.engine.Service<Ads>().Install(std::move(recording));
    }

    /// Loads the level text as the game loads a level file, reloads included.
    void LoadLevel(const char* text)
    {
        h.engine.sceneFactory = [text](Engine& engine) {
            std::vector<LoadProblem> problems;
            auto scene = LevelLoader::BuildFromText(engine, text, "levels/test/app_shell.json", problems);
            for (const LoadProblem& p : problems)
                ADD_FAILURE() << p.ToString();
            return scene;
        };
        h.engine.SetScene(h.engine.sceneFactory(h.engine));
    }
};
} // namespace

TEST_F(AppShellTest, EveryStartOfTheSceneAsksForOneInterstitial)
{
    LoadLevel(launchLevel);
    for (int start = 1; start <= 3; ++start)
    {
        SCOPED_TRACE("start " + std::to_string(start));
        if (start > 1)
        {
            h.engine.RequestReload();
            h.StepFrames(1);
            EXPECT_EQ(h.log.Count(LogLevel::Info, "Reloaded level levels/test/app_shell.json"), start - 1);
        }
        h.StepFrames(30);
        EXPECT_EQ(ads->initialisations, start);
        ASSERT_EQ(static_cast<int>(ads->linesBeforeRequest.size()), start);
        EXPECT_EQ(ShowInterLines(h.log), start);
        // The request comes first and its line right after it; no completion callback is passed.
        EXPECT_EQ(ads->linesBeforeRequest.back(), start - 1);
        EXPECT_FALSE(ads->callbackGiven.back());
    }
}

TEST_F(AppShellTest, ShowinterLogsEvenWhenTheServiceShowsNothing)
{
    h.engine.Service<Ads>().Install(nullptr); // back to the house service, never initialised here
    LoadLevel(R"({"format": 1, "objects": [ { "name": "Ad", "components": [ { "type": "Showinter" } ] } ]})");
    h.StepFrames(2);
    EXPECT_EQ(ShowInterLines(h.log), 1);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "before the advertising service was initialised"), 1);
    EXPECT_EQ(h.engine.Service<HouseAds>().shownCount(), 0);
}

TEST_F(AppShellTest, FrameRateCapTurnsVerticalSyncOffAndFollowsTargetFromTheNextFrame)
{
    Time& time = h.engine.time;
    ASSERT_EQ(time.vSyncCount, 1);
    ASSERT_EQ(time.targetFrameRate, -1);
    LoadLevel(launchLevel);
    h.StepFrames(1);
    EXPECT_EQ(time.vSyncCount, 0);
    EXPECT_EQ(time.targetFrameRate, 30);

    FPSlimit* limit = h.scene().FindObjectOfType<FPSlimit>();
    ASSERT_NE(limit, nullptr);
    limit->target = 60;
    EXPECT_EQ(time.targetFrameRate, 30);
    h.StepFrames(1);
    EXPECT_EQ(time.targetFrameRate, 60);

    // Whoever else moves the target, the cap puts it back on the next frame; vertical sync stays off.
    time.targetFrameRate = 144;
    h.StepFrames(1);
    EXPECT_EQ(time.targetFrameRate, 60);
    EXPECT_EQ(time.vSyncCount, 0);
}
