// The demo level's advert as a player meets it: none at launch or on a quick reload, one on a
// reload after a minute of play, holding the game still until the autopilot taps it closed.
#include "ai/core/Novras.h"
#include "app/Autopilot.h"
#include "engine/app/Ads.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Screen.h"
#include "game/mission/GameManager.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ft;

namespace
{
struct DemoAdvertTest : ::testing::Test
{
    SceneHarness h;
    std::vector<std::string> messages;

    DemoAdvertTest()
    {
        h.frameDt = 1.0 / 60.0;
        Screen::SetSize(1280, 720);
        h.engine.onSceneLoaded.Add([this](Scene& scene) { Follow(scene); });
        std::vector<LoadProblem> problems;
        EXPECT_TRUE(LevelLoader::Load(h.engine, "levels/demo.json", problems));
    }
    ~DemoAdvertTest() override { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }

    void Follow(Scene& scene)
    {
        // Guards off, so that no game over reloads the level behind the test's back.
        for (Novras* agent : scene.FindObjectsOfType<Novras>())
            agent->gameObject().SetActive(false);
        for (GameManager* manager : scene.FindObjectsOfType<GameManager>())
            manager->onLabelChanged.Add([this](const std::string& text) {
                if (!text.empty())
                    messages.push_back(text);
            });
    }
    HouseAds& house() { return h.engine.Service<HouseAds>(); }
    int ShowInterLines() const
    {
        const std::vector<std::string> lines = h.log.Texts(LogLevel::Info);
        return static_cast<int>(std::count(lines.begin(), lines.end(), "show inter"));
    }
    void Reload()
    {
        h.engine.RequestReload();
        h.StepFrames(2); // the reload at the end of the first, the level's starts in the second
    }
};
} // namespace

TEST_F(DemoAdvertTest, NoneAtLaunchOrOnAQuickReloadOneAfterAMinuteThatTheAutopilotTapsClosed)
{
    h.engine.Service<Autopilot>().Start(Autopilot::Mode::Win);
    h.StepFrames(2);
    EXPECT_EQ(ShowInterLines(), 1);
    EXPECT_FALSE(house().showing()) << "no advert before the player has seen the game";
    h.StepSeconds(10.0);
    Reload();
    EXPECT_EQ(ShowInterLines(), 2);
    EXPECT_FALSE(house().showing()) << "a quick reload shows none";
    EXPECT_EQ(house().shownCount(), 0);

    h.StepSeconds(HouseAds::playSecondsBetween);
    messages.clear();
    Reload();
    EXPECT_EQ(ShowInterLines(), 3);
    ASSERT_TRUE(house().showing());
    EXPECT_EQ(h.engine.time.timeScale, 0.0f);
    EXPECT_TRUE(messages.size() <= 1u) << "the opening message waits under the advert";
    const double shownAt = h.engine.time.unscaledTime;

    // The autopilot reaches for the close button as a player would, well before the panel would go.
    for (int frame = 0; frame < 30 && house().showing(); ++frame)
        h.StepFrames(1);
    EXPECT_FALSE(house().showing());
    EXPECT_LT(h.engine.time.unscaledTime - shownAt, 1.0);
    EXPECT_EQ(h.engine.time.timeScale, 1.0f);
    h.StepSeconds(6.5);
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Deactivate the 4 towers\nand then\nget to the space ship!");
    EXPECT_EQ(messages[1], "But, don't get caught!");
}
