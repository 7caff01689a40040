#include "engine/app/Ads.h"
#include "engine/gui/Gui.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiFixture.h" // tests/engine/ui: a scripted-input scene on a 1280x720 screen

#include <gtest/gtest.h>

#include <string>

using namespace ft;

namespace
{
/// The game's own GUI pass: one label, so the panel can be seen to lie over it.
struct GameLabel : Component
{
    void OnGui() override { Gui::Label({0, 0, 400, 40}, "Towers Left!"); }
};

struct HouseAdsTest : UiFixture
{
    int closedCalls = 0;
    int gameClicks = 0;

    HouseAds& house() { return h.engine.Service<HouseAds>(); }
    // A panel still up would call back into this fixture while the engine shuts down.
    ~HouseAdsTest() override { house().Close(); }

    /// The drawing half runs as in a window (the label pass lays out; no GL is touched).
    void Windowed() { h.engine.headless = false; }
    /// Started, and played for long enough that the next request may show one.
    void ReadyToShow()
    {
        house().Initialise();
        h.StepSeconds(HouseAds::playSecondsBetween + 0.5);
    }
    void Show()
    {
        house().ShowInterstitial([this] { ++closedCalls; });
    }
    void Tap(Vec2 position)
    {
        const long f = script->frame();
        script->TouchDown(f, 0, position).TouchUp(f + 1, 0, position);
        h.StepFrames(2);
    }
    Vec2 CloseButtonCentre()
    {
        GameObject* close = h.scene().Find("HouseInterstitial/Close");
        EXPECT_NE(close, nullptr);
        if (!close)
            return {0, 0};
        const Rect r = close->GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    /// A full-screen game button under the panel; counts its clicks in gameClicks.
    void GameButton()
    {
        Canvas& canvas = MakeCanvas("Hud");
        GameObject& button = h.Create("Fire", &canvas.transform());
        button.AddComponent<RectTransform>().StretchToParent();
        button.AddComponent<Button>().onClick.AddListener([this] { ++gameClicks; });
    }
};
} // namespace

TEST_F(HouseAdsTest, BeforeInitialisationNothingIsShownAndAWarningIsWritten)
{
    for (bool headless : {true, false})
    {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        h.log.Clear();
        closedCalls = 0;
        h.engine.headless = headless;
        Show();
        h.StepFrames(2);
        EXPECT_EQ(h.log.Count(LogLevel::Warning, "Ads: interstitial requested before the advertising service was "
                                                 "initialised; nothing shown"),
                  1);
        EXPECT_EQ(h.log.Count(LogLevel::Info, HouseAds::shownLine), 0);
        EXPECT_FALSE(house().showing());
        EXPECT_EQ(house().shownCount(), 0);
        EXPECT_EQ(h.scene().FindIncludingInactive("HouseInterstitial"), nullptr);
        EXPECT_EQ(closedCalls, 1); // the caller is told at once that nothing came up
    }
}

TEST_F(HouseAdsTest, PacedAsOnAPhoneAndTheSameWithOrWithoutAWindow)
{
    for (bool headless : {true, false})
    {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        h.engine.headless = headless;
        const int shownBefore = house().shownCount();
        closedCalls = 0;
        h.log.Clear();
        house().Initialise(); // a second launch scene start changes nothing
        if (shownBefore == 0)
        {
            // At launch, and for the first minute of play: nothing, and the caller hears so at once.
            Show();
            EXPECT_EQ(h.log.Count(LogLevel::Info, HouseAds::tooEarlyLine), 1);
            EXPECT_EQ(closedCalls, 1);
            h.StepSeconds(HouseAds::playSecondsBetween - 1.0);
            Show();
            EXPECT_EQ(h.log.Count(LogLevel::Info, HouseAds::tooEarlyLine), 2);
            EXPECT_FALSE(house().showing());
            h.StepSeconds(1.5);
        }
        else
            h.StepSeconds(HouseAds::playSecondsBetween + 0.5);

        // After a minute of play one comes up, and the game stands still under it.
        closedCalls = 0;
        Show();
        EXPECT_EQ(house().shownCount(), shownBefore + 1);
        EXPECT_EQ(h.log.Count(LogLevel::Info, HouseAds::shownLine), 1);
        EXPECT_TRUE(house().showing());
        EXPECT_EQ(h.engine.time.timeScale, 0.0f);
        ASSERT_NE(h.scene().Find("HouseInterstitial/Close"), nullptr) << "there to tap in either mode";
        const double gameTime = h.engine.time.time;
        h.StepFrames(3);
        EXPECT_EQ(h.engine.time.time, gameTime);
        EXPECT_EQ(Gui::Get(h.engine).textures().empty(), headless) << "drawn only in a window";

        // Its close button works from the first frame; play goes on at once.
        Tap(CloseButtonCentre());
        EXPECT_FALSE(house().showing());
        EXPECT_EQ(closedCalls, 1);
        EXPECT_EQ(h.engine.time.timeScale, 1.0f);
        h.StepFrames(1);
        EXPECT_GT(h.engine.time.time, gameTime);

        // A quick reload asks again: the frequency cap shows nothing.
        Show();
        h.StepSeconds(HouseAds::playSecondsBetween - 2.0);
        Show();
        EXPECT_EQ(h.log.Count(LogLevel::Info, HouseAds::cappedLine), 2);
        EXPECT_EQ(closedCalls, 3);
        EXPECT_EQ(house().shownCount(), shownBefore + 1);

        // A minute on, one comes up again, and with nobody to close it goes by itself.
        h.StepSeconds(2.5);
        Show();
        ASSERT_TRUE(house().showing());
        h.StepSeconds(HouseAds::displaySeconds - 0.25);
        EXPECT_TRUE(house().showing());
        EXPECT_EQ(h.engine.time.timeScale, 0.0f);
        h.StepSeconds(0.5);
        EXPECT_FALSE(house().showing());
        EXPECT_EQ(closedCalls, 4);
        EXPECT_EQ(h.engine.time.timeScale, 1.0f);
        EXPECT_EQ(h.scene().FindIncludingInactive("HouseInterstitial"), nullptr);
        EXPECT_EQ(house().shownCount(), shownBefore + 2);
    }
}

TEST_F(HouseAdsTest, WindowedPanelCoversTheGameUntilItsCloseButtonIsPressed)
{
    Windowed();
    GameButton();
    h.Create("Label").AddComponent<GameLabel>();
    ReadyToShow();
    Show();
    EXPECT_EQ(h.log.Count(LogLevel::Info, HouseAds::shownLine), 1);
    h.StepFrames(1);
    ASSERT_TRUE(house().showing());
    EXPECT_EQ(closedCalls, 0);

    // Drawn last in the label pass, over the game's own labels: the whole screen, then its texts.
    const Gui& gui = Gui::Get(h.engine);
    ASSERT_FALSE(gui.textures().empty());
    EXPECT_EQ(gui.textures().front().rect, (Rect{0, 0, 1280, 720}));
    ASSERT_GE(gui.labels().size(), 2u);
    EXPECT_EQ(gui.labels().front().text, "Towers Left!");
    bool saysPlaceholder = false;
    for (const Gui::LaidOutLabel& l : gui.labels())
        saysPlaceholder |= l.text.find("Placeholder for the advertising service") != std::string::npos;
    EXPECT_TRUE(saysPlaceholder);
    EXPECT_EQ(gui.labels().back().text, "X"); // the close button's face, at the button's own rectangle

    // Touches meant for the game stop at the panel, and the game stands still meanwhile.
    const double gameTime = h.engine.time.time;
    Tap({300, 300});
    EXPECT_EQ(h.engine.time.time, gameTime);
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(house().showing());

    Tap(CloseButtonCentre());
    EXPECT_FALSE(house().showing());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(h.scene().FindIncludingInactive("HouseInterstitial"), nullptr);
    Tap({300, 300});
    EXPECT_EQ(gameClicks, 1);
    EXPECT_GT(h.engine.time.time, gameTime);
}

TEST_F(HouseAdsTest, PanelGoesByItselfAfterAFewSecondsAndLeavesAPausedGamePaused)
{
    Windowed();
    ReadyToShow();
    h.engine.time.timeScale = 0.0f; // paused by the player before it came up
    const double gameTime = h.engine.time.time;
    Show();
    h.StepSeconds(HouseAds::displaySeconds - 0.5);
    EXPECT_TRUE(house().showing());
    EXPECT_NE(h.scene().Find("HouseInterstitial"), nullptr);
    h.StepSeconds(1.0);
    EXPECT_FALSE(house().showing());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(h.scene().FindIncludingInactive("HouseInterstitial"), nullptr);
    EXPECT_EQ(h.engine.time.time, gameTime);
    EXPECT_EQ(h.engine.time.timeScale, 0.0f);
}

TEST_F(HouseAdsTest, ASecondRequestWhileShowingStacksNothing)
{
    Windowed();
    ReadyToShow();
    Show();
    Show();
    EXPECT_EQ(closedCalls, 1); // the second caller is told at once
    h.StepFrames(1);
    EXPECT_EQ(h.scene().FindObjectsOfType<Canvas>().size(), 1u);
    EXPECT_EQ(house().shownCount(), 1);
}

TEST_F(HouseAdsTest, LevelReloadWhileShowingEndsThePanelAndGivesTheTimeBack)
{
    Windowed();
    h.engine.sceneFactory = [](Engine& engine) {
        auto scene = std::make_unique<Scene>(engine, "Level");
        scene->levelFile = "levels/test/house_ads.json";
        return scene;
    };
    ReadyToShow();
    Show();
    h.StepFrames(1);
    h.engine.RequestReload();
    h.StepFrames(1);
    EXPECT_FALSE(house().showing());
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(h.engine.time.timeScale, 1.0f);
    EXPECT_EQ(h.scene().FindIncludingInactive("HouseInterstitial"), nullptr);

    Show(); // the reloaded level's request comes within the minute
    h.StepFrames(1);
    EXPECT_FALSE(house().showing());
    EXPECT_EQ(house().shownCount(), 1);
}
