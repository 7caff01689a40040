// The mission manager: message queue and timing, tower count, win and loss with the level reload.
#include "game/mission/GameManager.h"

#include "engine/app/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/reflect/Messages.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ft
{
namespace
{
const char* const openingMessage = "Deactivate the 4 towers\nand then\nget to the space ship!";
const char* const secondMessage = "But, don't get caught!";

struct LabelChange
{
    long frame;
    std::string text;
};

// A level with a manager and four towers below it, built the same way on every (re)load.
std::unique_ptr<Scene> BuildMissionLevel(Engine& engine)
{
    auto scene = std::make_unique<Scene>(engine, "Mission");
    // The reload reports this name in the log, and a test looks for that line.
    scene->levelFile = "levels/test/mission.json";
    GameObject& root = scene->CreateObject("GameManager");
    root.AddComponent<GameManager>();
    // The towers are bare objects with no tower component; the tests send the notifications
    // themselves. They must sit below the manager, because the message travels up through the
    // parents.
    for (int i = 1; i <= 4; ++i)
        scene->CreateObject("Tower" + std::to_string(i), &root.transform());
    return scene;
}

struct GameManagerTest : ::testing::Test
{
    SceneHarness harness;
    std::vector<LabelChange> changes;
    int loads = 0;

    GameManagerTest()
    {
        // Reloads get their scene here, so each call counts as one load.
        harness.engine.sceneFactory = [this](Engine& e) {
            ++loads;
            return BuildMissionLevel(e);
        };
        // Added before the SetScene below, so that the first scene's manager is watched like that
        // of every reloaded one.
        harness.engine.onSceneLoaded.Add([this](Scene& s) { Watch(s); });
        harness.engine.SetScene(BuildMissionLevel(harness.engine));
        // The first scene is handed over directly and bypasses the factory, so it is counted by
        // hand: loads is 1 until a reload makes it 2.
        ++loads;
    }

    // A reload brings a new manager without listeners, so this runs for each loaded scene. changes
    // is not cleared, so it holds the messages of all loads in one sequence.
    void Watch(Scene& s)
    {
        GameManager* gm = s.FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        gm->onLabelChanged.Add(
            [this](const std::string& text) { changes.push_back({harness.engine.time.frameCount, text}); });
    }
    // Looked up afresh on each call, because a reload destroys the previous manager; do not keep
    // the reference across one.
    GameManager& manager() { return *harness.scene().FindObjectOfType<GameManager>(); }
    // Rounds just as StepSeconds does, so both agree on a length: 3 s at 1/64 s are 192 frames.
    long FramesFor(double seconds) const { return static_cast<long>(seconds / harness.frameDt + 0.5); }

    // Non-empty messages shown so far, in order.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> out;
        for (const LabelChange& c : changes)
            if (!c.text.empty())
                out.push_back(c.text);
        return out;
    }
    int ShownCount(const std::string& text) const
    {
        int n = 0;
        for (const std::string& s : Shown())
            n += s == text ? 1 : 0;
        return n;
    }
    // Sends from the tower object and lets the message climb to the manager. A bare tower keeps no
    // state, so the same index may notify more than once.
    void NotifyTower(int index)
    {
        Messages::SendUpwards(harness.Find("GameManager/Tower" + std::to_string(index)), "TowerDeactivated");
    }
};

TEST_F(GameManagerTest, OpeningMessagesShowThreeSecondsEachWithABlankFrameBetween)
{
    harness.StepFrames(1); // the start step
    EXPECT_TRUE(manager().CurrentLabel().empty()) << "the first message waits one frame after the start step";
    const long startFrame = harness.engine.time.frameCount;
    // The four changes span 192 + 1 + 192 = 385 frames. 7 s are 448, and the frames left over
    // would reveal a message that should not be there.
    harness.StepSeconds(7.0);

    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(changes[0].text, openingMessage);
    EXPECT_EQ(changes[0].frame, startFrame + 1);
    EXPECT_EQ(changes[1].text, "");
    EXPECT_EQ(changes[1].frame - changes[0].frame, FramesFor(3.0));
    EXPECT_EQ(changes[2].text, secondMessage);
    EXPECT_EQ(changes[2].frame - changes[1].frame, 1) << "one blank frame between two messages";
    EXPECT_EQ(changes[3].text, "");
    EXPECT_EQ(changes[3].frame - changes[2].frame, FramesFor(3.0));
    EXPECT_EQ(changes.size(), 4u) << "nothing else was queued";
    EXPECT_TRUE(manager().CurrentLabel().empty());
}

TEST_F(GameManagerTest, MessageWaitStandsStillWhileTimeScaleIsZero)
{
    // One frame for the start step and one for the first message to appear.
    harness.StepFrames(2);
    ASSERT_EQ(manager().CurrentLabel(), openingMessage);
    harness.engine.time.timeScale = 0.0f;
    // More than three times the life of a message, so a wait that ran on real time would certainly
    // have ended.
    harness.StepSeconds(10.0);
    EXPECT_EQ(manager().CurrentLabel(), openingMessage) << "a paused game keeps its message";
    harness.engine.time.timeScale = 1.0f;
    harness.StepSeconds(3.0);
    EXPECT_TRUE(manager().CurrentLabel().empty()) << "3 s of game time are up";
    harness.StepFrames(1);
    EXPECT_EQ(manager().CurrentLabel(), secondMessage);
}

TEST_F(GameManagerTest, TowerNotificationsQueueTheirTextsInOrderAndCountToExactlyFour)
{
    // The number shown is 4 minus the count, except at exactly 4, where the escape text takes its
    // place. The fifth notification therefore gives 4 - 5 = -1, and the goal no longer counts as
    // reached.
    struct Step
    {
        const char* text;
        bool allOff;
    } const steps[] = {
        {"3 Towers Left!", false},
        {"2 Towers Left!", false},
        {"1 Towers Left!", false},
        {"Towers Deactivated!\nEscape to the Ship!", true},
        {"-1 Towers Left!", false}, // a level with a fifth tower counts on, past the goal
    };
    harness.StepFrames(1);
    EXPECT_FALSE(manager().AllTowersDeactivated());
    int towers = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.text);
        // Runs through towers 1, 2, 3, 4 and then 1 again, since the level has only four objects
        // to send from.
        NotifyTower(towers % 4 + 1);
        ++towers;
        // The count moves at once, while the message may wait in the queue for many seconds; that
        // is why the texts are checked only at the end.
        EXPECT_EQ(manager().towersDeactivated, towers);
        EXPECT_EQ(manager().AllTowersDeactivated(), s.allOff);
    }
    // Seven messages, two opening ones and five from the steps. Each takes 3 s and a blank frame,
    // about 3.02 s, so 3.1 s apiece is enough for the whole queue.
    harness.StepSeconds(7.0 * 3.1);
    std::vector<std::string> expected = {openingMessage, secondMessage};
    for (const Step& s : steps)
        expected.push_back(s.text);
    EXPECT_EQ(Shown(), expected);
}

TEST_F(GameManagerTest, LevelStartValueOfTheCountIsKept)
{
    // Set before the first frame, so this also shows that the start step does not reset the count.
    // One notification then makes 3 + 1 = 4.
    manager().towersDeactivated = 3;
    harness.StepFrames(1);
    NotifyTower(1);
    EXPECT_TRUE(manager().AllTowersDeactivated());
    harness.StepSeconds(10.0);
    EXPECT_EQ(Shown().back(), "Towers Deactivated!\nEscape to the Ship!");
}

TEST_F(GameManagerTest, GameOverTwiceReloadsOnceFiveGameSecondsLaterAndNotWhilePaused)
{
    harness.StepFrames(10);
    manager().GameOver();
    manager().GameOver();
    EXPECT_TRUE(manager().IsGameOver());

    harness.StepSeconds(2.0);
    harness.engine.time.timeScale = 0.0f;
    harness.StepSeconds(20.0); // paused: the reload deadline does not come closer
    EXPECT_EQ(loads, 1);
    harness.engine.time.timeScale = 1.0f;
    // 2 s (128 frames) have already counted, and 3 s less one frame add 191, which makes 319 of
    // the 320 frames in 5 s. The next frame is the one that reloads.
    harness.StepFrames(static_cast<int>(FramesFor(3.0)) - 1);
    EXPECT_EQ(loads, 1) << "one frame before the 5 s of game time are up";
    harness.StepFrames(1);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(harness.log.Count(LogLevel::Info, "Reloaded level levels/test/mission.json"), 1);

    // The copy starts from scratch: no game over, no count, the opening message again.
    EXPECT_FALSE(manager().IsGameOver());
    EXPECT_EQ(manager().towersDeactivated, 0);
    // Long enough for a second reload, due at most five seconds later, to show itself. The opening
    // message then counts once for each of the two loads.
    harness.StepSeconds(20.0);
    EXPECT_EQ(loads, 2) << "the second GameOver must not have started a second reload";
    EXPECT_EQ(ShownCount(openingMessage), 2);
}

TEST_F(GameManagerTest, LostGameQueuesGameOverThenNothingMore)
{
    harness.StepFrames(1);
    manager().GameOver();
    manager().QueueLabel("ignored");
    NotifyTower(1);
    manager().Win();
    EXPECT_FALSE(manager().HasWon()) << "Win after GameOver changes nothing";
    EXPECT_EQ(manager().towersDeactivated, 1) << "the count goes on, only its message is dropped";
    // 4.9 s stop just short of the reload. The second message, on screen from about 3 s to 6 s, is
    // the one showing at that point, so everything queued after it is still waiting.
    harness.StepSeconds(4.9);
    // The opening message still holds the screen, so "Game Over!" never gets its turn before the reload.
    EXPECT_EQ(Shown(), (std::vector<std::string>{openingMessage, secondMessage}));
    EXPECT_EQ(loads, 1);
}

TEST_F(GameManagerTest, GameOverMessageShowsWhenItsTurnComesBeforeTheReload)
{
    // With the queue empty, the next message can show straight away instead of waiting behind the
    // opening ones.
    harness.StepSeconds(6.5); // both opening messages are done
    manager().GameOver();
    harness.StepSeconds(2.0);
    EXPECT_EQ(manager().CurrentLabel(), "Game Over!");
    // Together with the 2 s above this makes 5.5 s since the loss, past the reload at 5 s.
    harness.StepSeconds(3.5);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(ShownCount("Game Over!"), 1);
}

TEST_F(GameManagerTest, WonGameIgnoresGameOverAndWinButStillShowsMessages)
{
    harness.StepFrames(1);
    manager().Win();
    manager().Win();
    manager().GameOver();
    EXPECT_TRUE(manager().HasWon());
    EXPECT_FALSE(manager().IsGameOver()) << "a won game is never lost";
    manager().QueueLabel("still shown");
    // The four messages need about 12 s, and the rest of the time goes well past the five seconds
    // after which a lost game would reload.
    harness.StepSeconds(20.0);
    EXPECT_EQ(loads, 1) << "a won game is never reloaded";
    EXPECT_EQ(Shown(), (std::vector<std::string>{openingMessage, secondMessage, "You Win!", "still shown"}));
}

TEST_F(GameManagerTest, TowerWithoutManagerAboveReportsAndIsNotCounted)
{
    // SendUpwards reports an error when no receiver is found, unlike the sends marked optional
    // elsewhere. Stray has no parent, so the manager in the same scene is not reached.
    harness.ExpectError("\"TowerDeactivated\" sent to 'Stray' has no receiver");
    GameObject& stray = harness.Create("Stray");
    Messages::SendUpwards(stray, "TowerDeactivated");
    EXPECT_EQ(manager().towersDeactivated, 0);
    EXPECT_EQ(harness.log.Count(LogLevel::Error, "has no receiver"), 1);
}

TEST_F(GameManagerTest, EscapeQuitsInEveryStateOfTheMission)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough, because the lambdas below capture nothing.
        void (*enter)(GameManager&);
    } const cases[] = {
        {"playing", [](GameManager&) {}},
        {"won", [](GameManager& gm) { gm.Win(); }},
        {"lost", [](GameManager& gm) { gm.GameOver(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new engine for each case, so that a quit request from one cannot make the next one
        // pass.
        SceneHarness h;
        h.engine.SetScene(BuildMissionLevel(h.engine));
        h.StepFrames(2);
        c.enter(*h.scene().FindObjectOfType<GameManager>());
        Input& input = Input::Get(h.engine);
        // Space goes first as a counter-check: without it, a mission that quit on any key would
        // pass too.
        input.Queue(InputEvent::Key(KeyCode::Space, true));
        h.StepFrames(1);
        EXPECT_FALSE(h.engine.QuitRequested()) << "only Escape quits";
        input.Queue(InputEvent::Key(KeyCode::Escape, true));
        h.StepFrames(1);
        EXPECT_TRUE(h.engine.QuitRequested());
        EXPECT_EQ(h.engine.ExitCode(), 0);
    }
}

TEST_F(GameManagerTest, GuiPassDrawsTheMessageCentredOverTheScreenWithTheSharedStyle)
{
    // 1085 is there for the rounding: 108.5 must come out as 108.
    struct Case
    {
        int width, height, fontSize;
    } const cases[] = {{1920, 1080, 108}, {1930, 1085, 108}, {1280, 720, 72}};
    Gui& gui = Gui::Get(harness.engine);
    harness.StepFrames(1);
    EXPECT_TRUE(gui.labels().empty()) << "nothing is drawn while there is no message";
    harness.StepFrames(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.height);
        // Drawing changes the shared style for good, so it is reset for each case. Otherwise the
        // 108 left by the first case could let the second pass without the size being worked out
        // again.
        Gui::ResetDefaultStyles();
        Screen::SetSize(c.width, c.height);
        harness.StepFrames(1);
        ASSERT_EQ(gui.labels().size(), 1u);
        const Gui::LaidOutLabel& label = gui.labels()[0];
        EXPECT_EQ(label.text, openingMessage);
        EXPECT_EQ(label.rect, (Rect{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}));
        EXPECT_EQ(label.style.fontSize, c.fontSize);
        EXPECT_EQ(label.style.alignment, TextAnchor::MiddleCenter);
        EXPECT_EQ(label.style.color, GuiStyle().color) << "the default colour is kept";
        EXPECT_EQ(Gui::DefaultLabelStyle(), label.style) << "the change is made on the shared style and stays";
        // Three centred lines, stacked around the middle of the screen.
        ASSERT_EQ(label.lines.size(), 3u);
        EXPECT_EQ(label.lines[1].text, "and then");
        // With three lines of text, the middle one must sit at the centre of the screen if the
        // block as a whole is centred.
        const Rect& mid = label.lines[1].rect;
        EXPECT_NEAR(mid.x + mid.width / 2, static_cast<float>(c.width) / 2, 1.0f);
        EXPECT_NEAR(mid.y + mid.height / 2, static_cast<float>(c.height) / 2, 1.0f);
    }
    // Screen size and default style are both shared by the whole process, so they are put back for
    // the tests that follow.
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    Gui::ResetDefaultStyles();

    // Steps to the first blank frame. The limit of 400 frames is about twice the 192 a message
    // lasts, so a label that never clears fails the assertion below instead of looping forever.
    for (int i = 0; i < 400 && !manager().CurrentLabel().empty(); ++i)
        harness.StepFrames(1);
    ASSERT_TRUE(manager().CurrentLabel().empty());
    EXPECT_TRUE(gui.labels().empty()) << "the blank frame between messages draws nothing";
}

TEST(MessageFontSize, IsATenthOfTheScreenHeightRoundedDown)
{
    // 1089 and 1090 sit on either side of a step: 108.9 drops to 108, while 109.0 stays 109. A
    // height below 10 gives size 0.
    struct Case
    {
        int height, size;
    } const cases[] = {{1080, 108}, {1085, 108}, {1089, 108}, {1090, 109}, {720, 72}, {9, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MessageFontSize(c.height), c.size) << c.height;
}
} // namespace
} // namespace ft
