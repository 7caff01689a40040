// The demo's pause screen and settings panel as a player uses them: by touch on the spots the
// controls are drawn at (1280 x 720 and 2400 x 1080) and by keyboard. Each change takes effect at
// once and is read again by a new engine on the same settings file; a damaged file or values out
// of range never reach the game raw.
#include "ai/core/Novras.h"
#include "app/AgentInspector.h"
#include "app/CommandLine.h"
#include "app/GameSettings.h"
#include "app/MenuNavigation.h"
#include "app/SettingsMenu.h"
#include "app/UiLabel.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "harness/SceneHarness.h"
#include "pause/PauseManager.h"
#include "player/Velmor.h"
#include "presentation/PixelCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ft
{
namespace
{
using T = InputEvent::Type;
// Base path for the settings controls; the tests append "/" and a row or button name to it.
constexpr const char* settingsPanel = "/PauseMenu/SettingsPanel";

/// The demo loaded in a fresh engine, on the settings file given.
struct Demo
{
    SceneHarness h;
    // Null only while the constructor runs: it throws if no player is found, so the tests use this
    // without a check.
    Velmor* player = nullptr;

    // The screen size and the settings file are set before the level loads, so its components
    // start with both. Failures throw because a fatal gtest assertion cannot be used in a
    // constructor; each load problem is still reported by itself first.
    explicit Demo(const std::string& settingsFile, int width = 1280, int height = 720)
    {
        h.frameDt = 1.0 / 60.0;
        Screen::SetSize(width, height);
        Settings::UseFile(settingsFile); // what a start of the game reads
        std::vector<LoadProblem> problems;
        const bool loaded = LevelLoader::Load(h.engine, "levels/demo.json", problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        if (!loaded)
            throw std::runtime_error("the demo did not load");
        // The agents are switched off before the first frame runs, so they do not act on the
        // player while a test measures its look.
        for (Novras* agent : h.scene().FindObjectsOfType<Novras>())
            agent->gameObject().SetActive(false);
        // 30 frames of 1/60 s are half a second of game time, run before the player is looked up
        // or a test reads what the stored settings did.
        h.StepFrames(30);
        GameObject* body = h.scene().FindWithTag("Player");
        player = body ? body->GetComponent<Velmor>() : nullptr;
        if (!player)
            throw std::runtime_error("no player in the demo");
    }
    ~Demo()
    {
        // The screen size and the layers are static state that outlives this engine. Without the
        // reset, a run at 2400 x 1080 would leave its size to the next test.
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
        Layers::ResetToDefaults();
    }

    Input& input() { return Input::Get(h.engine); }
    SettingsMenu& menu() { return *h.Find("/PauseMenu").GetComponent<SettingsMenu>(); }
    /// Where a control is drawn: the middle of its rectangle, pixels from the bottom left.
    Vec2 Spot(const std::string& path)
    {
        // Read from the live layout at each call, so one path finds the right spot at both screen
        // sizes.
        const Rect r = h.Find(path).GetComponent<RectTransform>()->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Touches down and up on the same spot with frames stepped in between, so the press and the
    // release never arrive in one frame. Taps use finger 3 and the look drags finger 4, which
    // keeps the two gestures apart.
    void Tap(Vec2 at)
    {
        input().Queue(InputEvent::Finger(T::TouchDown, 3, at));
        h.StepFrames(2);
        input().Queue(InputEvent::Finger(T::TouchUp, 3, at));
        h.StepFrames(2);
    }
    void Tap(const std::string& path) { Tap(Spot(path)); }
    // The release gets a frame of its own, so that the next call with the same key is a new press.
    // Runs such as twelve times LeftArrow depend on it.
    void Key(KeyCode key)
    {
        input().Queue(InputEvent::Key(key, true));
        h.StepFrames(1);
        input().Queue(InputEvent::Key(key, false));
        h.StepFrames(1);
    }
    /// Degrees the player turns for a drag of 40 pixels to the right on the look area.
    float Turn()
    {
        // The change is wrapped at the end: from 350 to 10 degrees is -340, which the remainder
        // turns into 20. A turn of more than 180 degrees would fold over, so the drag has to stay
        // short.
        const float before = player->targetAngles.y;
        // A fraction of the screen, so the drag starts at the same relative place at both sizes:
        // (960, 360) on 1280 x 720 and (1800, 540) on 2400 x 1080.
        const Vec2 from{0.75f * static_cast<float>(Screen::width()), 0.5f * static_cast<float>(Screen::height())};
        input().Queue(InputEvent::Finger(T::TouchDown, 4, from));
        h.StepFrames(1);
        for (int i = 1; i <= 4; ++i)
        {
            // Each position is counted from the start, not from the last one: +10, +20, +30, +40
            // pixels.
            input().Queue(InputEvent::Finger(T::TouchMove, 4, from + Vec2(10.0f * static_cast<float>(i), 0.0f)));
            h.StepFrames(1);
        }
        // Lifted where the last move ended, so the release adds no distance to the 40 pixels.
        input().Queue(InputEvent::Finger(T::TouchUp, 4, from + Vec2(40.0f, 0.0f)));
        h.StepFrames(2);
        // Yaw is kept within a turn either way.
        return std::remainder(player->targetAngles.y - before, 360.0f);
    }
    /// The pitch the player's look target moves for an upward drag (positive: looks up).
    float Tilt()
    {
        // The difference is returned with its sign and without wrapping; the tests compare its
        // direction before and after the inversion, not its size.
        const float before = player->targetAngles.x;
        const Vec2 from{0.75f * static_cast<float>(Screen::width()), 0.4f * static_cast<float>(Screen::height())};
        input().Queue(InputEvent::Finger(T::TouchDown, 4, from));
        h.StepFrames(1);
        input().Queue(InputEvent::Finger(T::TouchMove, 4, from + Vec2(0.0f, 40.0f)));
        h.StepFrames(1);
        input().Queue(InputEvent::Finger(T::TouchUp, 4, from + Vec2(0.0f, 40.0f)));
        h.StepFrames(2);
        return player->targetAngles.x - before;
    }
    bool PixelLookOn()
    {
        // The pixel look counts as on while the main camera's object carries the component.
        // Without a main camera the answer is off.
        Camera* camera = Camera::Main(h.scene());
        return camera && camera->gameObject().GetComponent<PixelCamera>();
    }
};

struct SettingsMenuTest : ::testing::Test
{
    // The process id and the test name make the path unique, so tests running in parallel
    // processes do not share a settings file. It is initialised before the constructor body, which
    // already needs it in Remove().
    std::string file = (std::filesystem::temp_directory_path() /
                        ("ft_settings_menu_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                           .string();
    // Cleared before as well as after the test, since a run that was cut short can leave a file
    // behind.
    SettingsMenuTest() { Remove(); }
    ~SettingsMenuTest() override { Remove(); }
    void Remove()
    {
        const std::filesystem::path p(file);
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(p.parent_path(), ec))
            if (entry.path().filename().string().rfind(p.filename().string(), 0) == 0)
                std::filesystem::remove(entry.path(), ec);
    }
    void Write(const std::string& text)
    {
        // Binary mode writes the text byte for byte, and truncation drops the previous case's
        // content. The stream closes on return, so the file is complete when a test opens it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    // Searches the harness's whole log, so warnings given while the level loaded are found too. A
    // part of the text is enough.
    static bool Warned(const Demo& d, const std::string& fragment)
    {
        for (const LogLine& l : d.h.log.Lines())
            if (l.level == LogLevel::Warning && l.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }
    /// The player's look speed as the level sets it (no settings stored).
    static float LevelSensitivity()
    {
        // Loads the whole demo on a path these tests never write to. That engine is gone again
        // when the value is returned, before the caller builds its own.
        Demo plain((std::filesystem::temp_directory_path() / ("ft_settings_none_" + std::to_string(::getpid()))).string());
        return plain.player->mouseSensitivity;
    }
};
} // namespace

// For each screen size one engine makes the changes and is destroyed at the end of its block. The
// second engine is built after that, so the values it shows have come through the file.
TEST_F(SettingsMenuTest, TouchChangesTakeEffectAtOnceAndSurviveARestart)
{
    // On both screen sizes the controls are thumb-sized and clear of the edges.
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}})
    {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // The second screen size must start without stored values, or the 2x saved by the first
        // would become its baseline.
        Remove();
        // Declared outside the block because the second engine is compared with the first one's
        // baselines.
        float levelSensitivity = 0.0f, turnAtOne = 0.0f, tiltAtStart = 0.0f;
        {
            Demo d(file, width, height);
            levelSensitivity = d.player->mouseSensitivity;
            turnAtOne = d.Turn();
            tiltAtStart = d.Tilt();
            // Guards the later comparison: with a baseline of 0, "twice as far" would hold even if
            // dragging did nothing.
            ASSERT_GT(turnAtOne, 1.0f);
            ASSERT_NE(tiltAtStart, 0.0f);

            d.Tap("/TouchControls/PauseButton");
            ASSERT_TRUE(PauseManager::IsPaused());
            EXPECT_TRUE(d.menu().pauseOpen());
            d.Tap("/PauseMenu/PausePanel/SettingsButton");
            ASSERT_TRUE(d.menu().settingsOpen());
            EXPECT_FALSE(d.menu().pauseOpen());

            // 1 at 720 lines and 1.5 at 1080, so the smallest side allowed is 80 and 120 pixels.
            const float dpi = static_cast<float>(height) / 720.0f; // about how a phone's pixels grow
            // 25.2 pixels at a height of 720 and 37.8 at 1080, applied to all four edges.
            const float margin = 0.035f * static_cast<float>(height);
            for (const char* control : {"BackButton", "LookSensitivityRow/Increase", "LookSensitivityRow/Decrease",
                                        "InvertLookRow", "MasterVolumeRow/Decrease", "PixelLookRow", "AgentInspectorRow"})
            {
                const Rect r = d.h.Find(std::string(settingsPanel) + "/" + control).GetComponent<RectTransform>()->ScreenRect();
                // The shorter side is measured, so a wide but flat control fails.
                EXPECT_GE(std::min(r.width, r.height), 80.0f * dpi) << control << " is big enough for a thumb";
                EXPECT_GE(r.x, margin) << control;
                EXPECT_GE(r.y, margin) << control;
                EXPECT_LE(r.x + r.width, static_cast<float>(width) - margin) << control;
                EXPECT_LE(r.y + r.height, static_cast<float>(height) - margin) << control;
            }

            const std::string s = settingsPanel;
            d.Tap(s + "/LookSensitivityRow/Increase"); // 1.25x
            d.Tap(s + "/LookSensitivityRow/Increase"); // 1.5x
            d.Tap(s + "/LookSensitivityRow/Increase"); // 2x
            EXPECT_FLOAT_EQ(d.menu().values().lookSensitivity, 2.0f);
            // The setting is a factor on the level's own speed, not a speed itself: a level value
            // of 3 would become 6 here.
            EXPECT_FLOAT_EQ(d.player->mouseSensitivity, 2.0f * levelSensitivity) << "applied at once";
            // One tap is ten points, 100 to 90 to 80 %, which the device holds as a gain of 0.8.
            d.Tap(s + "/MasterVolumeRow/Decrease");
            d.Tap(s + "/MasterVolumeRow/Decrease");
            EXPECT_FLOAT_EQ(AudioDevice::Get(d.h.engine).masterVolume, 0.8f) << "the device's gain follows at once";
            // The finger touched the Decrease button inside the row, but the focus belongs to the
            // row as a whole.
            EXPECT_EQ(d.h.Find(s).GetComponent<MenuNavigation>()->focused()->name, "MasterVolumeRow")
                << "the focus mark follows the finger";
            d.Tap(s + "/InvertLookRow");
            d.Tap(s + "/PixelLookRow");
            EXPECT_TRUE(d.PixelLookOn());
            d.Tap(s + "/AgentInspectorRow");
            // The switch is judged by whether the inspector exists in the scene, so turning it off
            // must take the object's component out again, not just hide it.
            EXPECT_NE(d.h.scene().FindObjectOfType<AgentInspector>(), nullptr);
            d.Tap(s + "/AgentInspectorRow");
            EXPECT_EQ(d.h.scene().FindObjectOfType<AgentInspector>(), nullptr) << "and goes again";
            EXPECT_EQ(d.h.Find(s + "/MasterVolumeRow/Value").GetComponent<UiLabel>()->text, "80 %") << "the line shows it";

            // Leaving takes two steps: Back returns to the pause panel, and only Resume there ends
            // the pause.
            d.Tap(s + "/BackButton");
            EXPECT_TRUE(d.menu().pauseOpen());
            d.Tap("/PauseMenu/PausePanel/ResumeButton");
            EXPECT_FALSE(PauseManager::IsPaused());
            EXPECT_FALSE(d.menu().pauseOpen() || d.menu().settingsOpen());
            // Each drag now turns the view twice as far, and up looks down.
            EXPECT_NEAR(d.Turn(), 2.0f * turnAtOne, 0.02f * turnAtOne);
            // The product is negative only if the two tilts have opposite signs, so the check
            // holds whichever way pitch is counted.
            EXPECT_LT(d.Tilt() * tiltAtStart, 0.0f);
        }
        // A new start on the same file: everything as it was left.
        Demo again(file, width, height);
        // Read before any menu is opened in this engine: loading alone has to apply the stored
        // values.
        EXPECT_FLOAT_EQ(again.player->mouseSensitivity, 2.0f * levelSensitivity);
        EXPECT_EQ(again.player->mouseInputInversion, Velmor::MouseInversion::Y);
        EXPECT_FLOAT_EQ(AudioDevice::Get(again.h.engine).masterVolume, 0.8f);
        EXPECT_TRUE(again.PixelLookOn());
        EXPECT_EQ(again.h.scene().FindObjectOfType<AgentInspector>(), nullptr);
        EXPECT_NEAR(again.Turn(), 2.0f * turnAtOne, 0.02f * turnAtOne);
        // A separate reader on the same path checks what is in the file itself, apart from what
        // the engine made of it.
        Settings stored(file);
        EXPECT_FLOAT_EQ(stored.GetFloat("LookSensitivity"), 2.0f);
        // Volume is stored in whole percent, not as the gain of 0.8, and the switches as 0 or 1.
        EXPECT_EQ(stored.GetInt("MasterVolume"), 80);
        EXPECT_EQ(stored.GetInt("InvertLook"), 1);
        EXPECT_EQ(stored.GetInt("PixelLook"), 1);
        EXPECT_EQ(stored.GetInt("AgentInspector"), 0);

        // Switched off again, the pixel look leaves the camera drawing the whole screen.
        again.Tap("/TouchControls/PauseButton");
        again.Tap("/PauseMenu/PausePanel/SettingsButton");
        again.Tap(std::string(settingsPanel) + "/PixelLookRow");
        EXPECT_FALSE(again.PixelLookOn());
        // Compared exactly: a viewport left even slightly reduced by the pixel look fails here.
        EXPECT_EQ(Camera::Main(again.h.scene())->rect, (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    }
}

TEST_F(SettingsMenuTest, TheKeyboardReachesEveryControlAndEscapeGoesBack)
{
    Demo d(file);
    const float levelSensitivity = d.player->mouseSensitivity;
    d.Key(KeyCode::P);
    ASSERT_TRUE(d.menu().pauseOpen());
    // Kept for the whole test: the same component is read again after the settings panel has been
    // opened and closed.
    MenuNavigation& pause = *d.h.Find("/PauseMenu/PausePanel").GetComponent<MenuNavigation>();
    EXPECT_EQ(pause.focused()->name, "ResumeButton") << "a panel opens on its first control";
    d.Key(KeyCode::Tab);
    EXPECT_EQ(pause.focused()->name, "SettingsButton");
    d.Key(KeyCode::Return);
    ASSERT_TRUE(d.menu().settingsOpen());

    // Down (or Tab) visits every control once, in order, then comes round; Up goes back.
    MenuNavigation& nav = *d.h.Find(settingsPanel).GetComponent<MenuNavigation>();
    // The list starts with the control focused on opening, so six key presses give seven names and
    // the last must equal the first.
    std::vector<std::string> visited{nav.focused()->name};
    for (int i = 0; i < 6; ++i)
    {
        // Down and Tab take turns, which shows that both walk the same order.
        d.Key(i % 2 ? KeyCode::Tab : KeyCode::DownArrow);
        visited.push_back(nav.focused()->name);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"LookSensitivityRow", "InvertLookRow", "MasterVolumeRow", "PixelLookRow",
                                                 "AgentInspectorRow", "BackButton", "LookSensitivityRow"}));
    // Up from the first row wraps to the last control. The Down after it returns the focus to the
    // first row, from where the key presses below are counted.
    d.Key(KeyCode::UpArrow);
    EXPECT_EQ(nav.focused()->name, "BackButton");
    d.Key(KeyCode::DownArrow);

    // Left and right change the focused value, Enter and Space flip a switch.
    d.Key(KeyCode::LeftArrow);
    // One step below 1x is 0.75x.
    EXPECT_FLOAT_EQ(d.player->mouseSensitivity, 0.75f * levelSensitivity);
    // Moves to the InvertLookRow, which Space then flips.
    d.Key(KeyCode::DownArrow);
    d.Key(KeyCode::Space);
    EXPECT_EQ(d.player->mouseInputInversion, Velmor::MouseInversion::Y);
    d.Key(KeyCode::DownArrow);
    // Ten steps take 100 % down to 0; the last two must change nothing.
    for (int i = 0; i < 12; ++i) // held at the bottom
        d.Key(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(AudioDevice::Get(d.h.engine).masterVolume, 0.0f);
    // One step up gives 10 % at once. Had the two surplus presses been counted below zero, the
    // volume would still be silent.
    d.Key(KeyCode::RightArrow);
    EXPECT_FLOAT_EQ(AudioDevice::Get(d.h.engine).masterVolume, 0.1f);
    d.Key(KeyCode::DownArrow);
    d.Key(KeyCode::Return);
    EXPECT_TRUE(d.PixelLookOn());
    d.Key(KeyCode::DownArrow);
    d.Key(KeyCode::Return);
    EXPECT_NE(d.h.scene().FindObjectOfType<AgentInspector>(), nullptr);
    d.Key(KeyCode::DownArrow);
    d.Key(KeyCode::Return); // Back
    EXPECT_TRUE(d.menu().pauseOpen());

    // Escape: from the settings to the pause screen, from there back into the game; never quits.
    EXPECT_EQ(pause.focused()->name, "ResumeButton");
    // Resume has the focus again although the panel was left through its SettingsButton, so Enter
    // works without moving first.
    d.Key(KeyCode::Return);
    EXPECT_FALSE(PauseManager::IsPaused()) << "Enter on Resume resumes";
    d.Key(KeyCode::P);
    // A single Tab reaches the SettingsButton only because the reopened panel starts on its first
    // control.
    d.Key(KeyCode::Tab);
    d.Key(KeyCode::Return);
    ASSERT_TRUE(d.menu().settingsOpen());
    // Each Escape goes back one level: settings to pause screen with the game still paused, pause
    // screen to game, and from the game to the request to quit.
    d.Key(KeyCode::Escape);
    EXPECT_TRUE(d.menu().pauseOpen());
    EXPECT_TRUE(PauseManager::IsPaused());
    d.Key(KeyCode::Escape);
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_FALSE(d.menu().pauseOpen());
    EXPECT_FALSE(d.h.engine.QuitRequested()) << "the back key left the menus, not the game";
    d.Key(KeyCode::Escape);
    EXPECT_TRUE(d.h.engine.QuitRequested()) << "while playing it leaves the game";

    // Read while the engine is still running, so the changes must already be in the file without a
    // shutdown.
    Settings stored(file);
    EXPECT_FLOAT_EQ(stored.GetFloat("LookSensitivity"), 0.75f);
    EXPECT_EQ(stored.GetInt("MasterVolume"), 10);
}

TEST_F(SettingsMenuTest, ADamagedFileLeavesTheDefaultsAndAWarning)
{
    // Measured before this test's own Demo is built, because the helper points Settings at another
    // path; the constructor of `d` then points it at the damaged file.
    const float levelSensitivity = LevelSensitivity();
    // Cut off in the middle of a key. The 2 before the cut is complete, yet it must not be used
    // either: the expected speed below is the level's own.
    Write("{ \"LookSensitivity\": 2, \"MasterVol");
    Demo d(file);
    // The name of the copy goes on after the last dash, so only its beginning is compared.
    EXPECT_TRUE(Warned(d, "Settings: '" + file + "' is damaged; kept aside as '" + file + ".damaged-"));
    EXPECT_FLOAT_EQ(d.player->mouseSensitivity, levelSensitivity);
    EXPECT_EQ(d.player->mouseInputInversion, Velmor::MouseInversion::None);
    EXPECT_FLOAT_EQ(AudioDevice::Get(d.h.engine).masterVolume, 1.0f);
    EXPECT_FALSE(d.PixelLookOn());
    EXPECT_FALSE(std::filesystem::exists(file)) << "the damaged file was moved aside";
}

TEST_F(SettingsMenuTest, StoredValuesOutOfRangeAreClampedOrRefusedWithAWarning)
{
    // Each row gives the file's text and the values expected from it. Numbers out of range go to
    // the nearer limit (9 becomes 4x), while wrong types fall back to the default. A switch is not
    // clamped: 2 counts as off, not on. A volume of 55.4 becomes 55 without a warning.
    struct Case
    {
        const char* stored;
        float sensitivity;
        int volume;
        bool invert;
        // Null means that no warning at all may appear.
        const char* warning;
    } const cases[] = {
        {R"({"LookSensitivity": 9})", 4.0f, 100, false, "Settings: 'LookSensitivity' is 9, outside 0.25x to 4x; using 4x"},
        {R"({"LookSensitivity": 0.1})", 0.25f, 100, false, "Settings: 'LookSensitivity' is 0.1, outside 0.25x to 4x; using 0.25x"},
        {R"({"LookSensitivity": "fast"})", 1.0f, 100, false, "Settings: 'LookSensitivity' is not a number; using the default 1x"},
        {R"({"MasterVolume": 250})", 1.0f, 100, false, "Settings: 'MasterVolume' is 250, outside 0 % to 100 %; using 100 %"},
        {R"({"MasterVolume": -5})", 1.0f, 0, false, "Settings: 'MasterVolume' is -5, outside 0 % to 100 %; using 0 %"},
        {R"({"MasterVolume": 55.4})", 1.0f, 55, false, nullptr},
        {R"({"InvertLook": 2})", 1.0f, 100, false, "Settings: 'InvertLook' is 2, not 0 (off) or 1 (on); using the default (off)"},
        {R"({"InvertLook": "yes", "LookSensitivity": 1.5})", 1.5f, 100, false,
         "Settings: 'InvertLook' is not a number, not 0 (off) or 1 (on); using the default (off)"},
        {R"({"InvertLook": 1, "LookSensitivity": 3})", 3.0f, 100, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Write(c.stored);
        // A new store for each row, so nothing read from the previous text is left over.
        Settings store(file);
        // Set up after the store has opened the file and before the values are read, so it holds
        // what the reading logs.
        LogCapture log;
        const GameSettings read = GameSettings::Read(store);
        EXPECT_FLOAT_EQ(read.lookSensitivity, c.sensitivity);
        EXPECT_EQ(read.masterVolume, c.volume);
        EXPECT_EQ(read.invertLook, c.invert);
        std::vector<std::string> warnings;
        for (const LogLine& l : log.Lines())
            if (l.level == LogLevel::Warning)
                warnings.push_back(l.text);
        // The whole list is compared, so a second or repeated warning fails just as a missing one
        // does.
        if (c.warning)
            EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        else
            EXPECT_TRUE(warnings.empty());
    }

    // In the game: what is applied is the held value, never the stored one.
    const float levelSensitivity = LevelSensitivity();
    // Both values are too high: 9 is held at 4x and 400 % at a gain of 1.
    Write(R"({"LookSensitivity": 9, "MasterVolume": 400})");
    Demo d(file);
    EXPECT_FLOAT_EQ(d.player->mouseSensitivity, 4.0f * levelSensitivity);
    EXPECT_FLOAT_EQ(AudioDevice::Get(d.h.engine).masterVolume, 1.0f);
    EXPECT_TRUE(Warned(d, "'LookSensitivity' is 9"));
    // The file keeps what it had until the player changes something.
    EXPECT_EQ(Settings(file).GetInt("MasterVolume"), 400);
}
} // namespace ft

namespace ft
{
TEST(SettingsMenuOption, MenuOpensThePauseScreenOrTheSettingsAndTakesNothingElse)
{
    std::string error;
    for (const char* menu : {"pause", "settings"})
    {
        // The arguments are passed without a program name. The result tests false on failure, and
        // the reason is then in `error`.
        const auto o = ParseCommandLine({"--menu", menu}, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->menu, menu);
    }
    EXPECT_FALSE(ParseCommandLine({"--menu", "options"}, error));
    EXPECT_EQ(error, "--menu takes pause or settings");
    // The option without its value must be refused as well; only the refusal is checked, not its
    // text.
    EXPECT_FALSE(ParseCommandLine({"--menu"}, error));
}
} // namespace ft
