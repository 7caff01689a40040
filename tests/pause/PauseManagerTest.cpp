/*
 * Drives PauseManager and PauseEventHandler through a stepped test scene and checks three things:
 * the pause flag, the time scale, and who is told in which order. Listeners append strings to one
 * shared trace, so a single comparison covers both which announcements were made and their
 * sequence. The flag is read and set through static functions rather than on a manager, and
 * creating a manager clears it. The later tests add a settings file for the stored pause key, and
 * delayed calls that count in scaled time.
 */
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"
#include "pause/PauseEventHandler.h"
#include "pause/PauseManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ft;

namespace
{
/// Counts frame updates, to show they go on while scaled time stands still.
struct UpdateCounter : Component
{
    int updates = 0;
    int fixedSteps = 0;
    void OnUpdate(float) override { ++updates; }
    void OnFixedUpdate(float) override { ++fixedSteps; }
};

/// A listener of the shared notification for the length of a test.
struct Listener
{
    // Handed out by the subscription and given back in the destructor, which is the only way this
    // listener is removed.
    int id;
    explicit Listener(std::vector<std::string>& trace)
        : id(PauseManager::SubscribePauseAction(
              [&trace](bool paused) { trace.push_back(paused ? "action paused" : "action resumed"); }))
    {
    }
    ~Listener() { PauseManager::UnsubscribePauseAction(id); }
    // A copy would hold the same id and unsubscribe it a second time.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
};

struct PauseTest : ::testing::Test
{
    SceneHarness h;
    // Not owned: the input system holds the object, so this pointer is good only while that source
    // stays installed.
    ScriptedInput* script = nullptr;
    std::vector<std::string> trace;

    PauseTest()
    {
        auto s = std::make_unique<ScriptedInput>();
        // Taken before the move, because `s` is null afterwards.
        script = s.get();
        Input::Get(h.engine).SetSource(std::move(s));
    }

    Time& time() { return h.engine.time; }

    /// A manager whose fields are set before its creation step, as a level's would be.
    PauseManager& MakeManager(const std::function<void(PauseManager&)>& configure = {})
    {
        h.scene().BeginBatch();
        auto& m = h.Create("PauseManager").AddComponent<PauseManager>();
        // An empty std::function tests false, and calling it would throw, so the default argument
        // has to be skipped here.
        if (configure)
            configure(m);
        // The creation step runs by the end of the batch, so it sees the configured fields. The
        // trace listeners join after it and record nothing from creation itself.
        h.scene().EndBatch();
        m.pauseEvent.AddListener([this] { trace.push_back("pauseEvent"); });
        m.resumeEvent.AddListener([this] { trace.push_back("resumeEvent"); });
        return m;
    }

    PauseEventHandler& MakeHandler(const std::string& name)
    {
        auto& handler = h.Create(name).AddComponent<PauseEventHandler>();
        // `name` is captured by value because the listener outlives the reference passed to this
        // function.
        handler.pauseEvents.AddListener([this, name] { trace.push_back(name + " paused"); });
        handler.resumeEvents.AddListener([this, name] { trace.push_back(name + " resumed"); });
        return handler;
    }
};
} // namespace

TEST_F(PauseTest, PauseAndResumeWithAndWithoutTheTimeScale)
{
    struct Case
    {
        const char* name;
        bool useTimeScale;
        // 0.5 is the scale the test sets before pausing, so seeing it again means Pause left the
        // scale untouched.
        float scaleWhilePaused;
    } const cases[] = {{"useTimeScale", true, 0.0f}, {"time left running", false, 0.5f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        trace.clear();
        PauseManager& manager = MakeManager([&](PauseManager& m) { m.useTimeScale = c.useTimeScale; });
        auto& counter = h.Create("Counter").AddComponent<UpdateCounter>();
        // Lives for one round of the loop. If it stayed subscribed, the next case would find each
        // shared notification in the trace twice.
        Listener listener(trace);
        // Neither 0 nor 1, so a scale left alone can be told from one that was stopped and from
        // one that was reset.
        time().timeScale = 0.5f;
        h.StepFrames(2);

        manager.Pause();
        EXPECT_TRUE(PauseManager::IsPaused());
        EXPECT_EQ(time().timeScale, c.scaleWhilePaused);
        // The manager's own list first, then the shared notification.
        EXPECT_EQ(trace, (std::vector<std::string>{"pauseEvent", "action paused"}));

        const double gameTime = time().time;
        const int updates = counter.updates, steps = counter.fixedSteps;
        h.StepFrames(64);
        EXPECT_EQ(counter.updates, updates + 64); // frame updates go on either way
        // Compares two truth values: with useTimeScale the clock must not have moved (false equals
        // false), without it the clock must have advanced.
        EXPECT_EQ(time().time > gameTime, !c.useTimeScale);
        EXPECT_EQ(counter.fixedSteps > steps, !c.useTimeScale);

        manager.Resume();
        EXPECT_FALSE(PauseManager::IsPaused());
        // Resume sets the scale to 1 and does not restore the 0.5 from before the pause. Code that
        // runs the game at another speed has to set it again.
        EXPECT_EQ(time().timeScale, 1.0f); // whatever useTimeScale says
        EXPECT_EQ(trace, (std::vector<std::string>{"pauseEvent", "action paused", "resumeEvent", "action resumed"}));
        h.scene().DestroyImmediate(&manager.gameObject());
        h.scene().DestroyImmediate(&counter.gameObject());
    }
}

TEST_F(PauseTest, EventSwitchesSilenceOneChannelEach)
{
    struct Case
    {
        const char* name;
        bool events, actions;
        std::vector<std::string> expected;
    } const cases[] = {
        {"both", true, true, {"pauseEvent", "action paused", "resumeEvent", "action resumed"}},
        {"no events", false, true, {"action paused", "action resumed"}},
        {"no delegate actions", true, false, {"pauseEvent", "resumeEvent"}},
        {"neither", false, false, {}},
    };
    Listener listener(trace);
    PauseManager& manager = MakeManager();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        trace.clear();
        // One manager serves all cases and its switches persist, so both are set every time.
        manager.ExecuteEvents(c.events);
        manager.ExecuteDelegateActions(c.actions);
        // The two toggles form a pair that starts and ends unpaused, which leaves the flag ready
        // for the next case.
        manager.TogglePause();
        EXPECT_TRUE(PauseManager::IsPaused());
        EXPECT_EQ(time().timeScale, 0.0f); // time stops whatever is announced
        manager.TogglePause();
        EXPECT_FALSE(PauseManager::IsPaused());
        EXPECT_EQ(trace, c.expected);
    }
}

TEST_F(PauseTest, OneSideOperationsLeaveTheOtherAlone)
{
    Listener listener(trace);
    PauseManager& manager = MakeManager();
    manager.StopTime();
    EXPECT_EQ(time().timeScale, 0.0f);
    EXPECT_FALSE(PauseManager::IsPaused());
    manager.ResetTime();
    EXPECT_EQ(time().timeScale, 1.0f);

    // The static setter changes the flag and nothing else: the scale stays at 1 and no listener
    // hears of it.
    PauseManager::SetIsPaused(true);
    EXPECT_EQ(time().timeScale, 1.0f);
    EXPECT_TRUE(trace.empty());
    // The flag alone decides what a toggle does.
    manager.TogglePause();
    EXPECT_FALSE(PauseManager::IsPaused());
    EXPECT_EQ(trace, (std::vector<std::string>{"resumeEvent", "action resumed"}));
}

TEST_F(PauseTest, ToggleInputIsTheButtonOrTheKeyNeverBoth)
{
    // "Cancel" is Escape on the keyboard; the manager's own key is P in every case.
    struct Case
    {
        const char* name;
        bool useInputManager;
        bool useInputSystemInLevel;
        KeyCode pressed;
        bool toggles;
    } const cases[] = {
        {"button: its key", true, false, KeyCode::Escape, true},
        {"button: pauseKey ignored", true, false, KeyCode::P, false},
        {"key: pauseKey", false, false, KeyCode::P, true},
        {"key: the button's key ignored", false, false, KeyCode::Escape, false},
        {"useInputSystem from the level is switched off", true, true, KeyCode::Escape, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PauseManager& manager = MakeManager([&](PauseManager& m) {
            m.useInputManager = c.useInputManager;
            m.useInputSystem = c.useInputSystemInLevel;
            m.pauseKey = KeyCode::P;
        });
        // The creation step turns this field off even when it was configured as true, as in the
        // last case.
        EXPECT_FALSE(manager.useInputSystem);
        const long f = script->frame();
        // Frames are absolute, so they are counted from the current one. With f = 10 the presses
        // fall on 11 and 15, and the first check comes after frame 14, between them.
        script->Press(f + 1, c.pressed, 2).Press(f + 5, c.pressed, 2);
        h.StepFrames(4);
        EXPECT_EQ(PauseManager::IsPaused(), c.toggles);
        EXPECT_EQ(time().timeScale, c.toggles ? 0.0f : 1.0f);
        h.StepFrames(4); // the second press resumes
        EXPECT_FALSE(PauseManager::IsPaused());
        EXPECT_EQ(time().timeScale, 1.0f);
        // A manager left alive would react to the next case's presses too and toggle the same
        // flag.
        h.scene().DestroyImmediate(&manager.gameObject());
    }
}

TEST_F(PauseTest, BackgroundingPausesOnceAndComingBackDoesNotResume)
{
    Listener listener(trace);
    MakeManager();
    h.StepFrames(1);
    h.engine.SetApplicationPaused(true);
    // No frame is stepped before this check, so the manager must react within the
    // SetApplicationPaused call.
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_EQ(time().timeScale, 0.0f);
    h.engine.SetApplicationPaused(false);
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_EQ(time().timeScale, 0.0f);
    h.engine.SetApplicationPaused(true); // already paused: no second announcement
    // Gives a late announcement the chance to show up before the trace is compared.
    h.StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"pauseEvent", "action paused"}));
}

TEST_F(PauseTest, HandlersHearOnlyWhileEnabled)
{
    PauseManager& manager = MakeManager();
    PauseEventHandler& early = MakeHandler("Early");
    PauseEventHandler& late = MakeHandler("Late");
    PauseEventHandler& gone = MakeHandler("Gone");
    PauseEventHandler& hidden = MakeHandler("Hidden");
    // Switched off before the first pause, so it must be missing from the first trace.
    late.SetEnabled(false);
    h.StepFrames(1);

    manager.Pause();
    EXPECT_EQ(trace, (std::vector<std::string>{"pauseEvent", "Early paused", "Gone paused", "Hidden paused"}));

    // While paused: one handler switched off, one on, one destroyed, one on an object switched off.
    trace.clear();
    early.SetEnabled(false);
    late.SetEnabled(true);
    h.scene().DestroyImmediate(&gone.gameObject());
    hidden.gameObject().SetActive(false);
    h.StepFrames(1);
    manager.Resume();
    // Late hears the resume although it missed the pause: what counts is being enabled at the
    // moment of the announcement.
    EXPECT_EQ(trace, (std::vector<std::string>{"resumeEvent", "Late resumed"}));

    trace.clear();
    early.SetEnabled(true);
    hidden.gameObject().SetActive(true);
    manager.Pause();
    // Handlers are told in the order they were last enabled, not created. Late came back during
    // the first pause, Early and Hidden only after it, so Early has lost its first place.
    EXPECT_EQ(trace, (std::vector<std::string>{"pauseEvent", "Late paused", "Early paused", "Hidden paused"}));
}

namespace
{
struct StoredKeyTest : PauseTest
{
    // The process id and test name keep test runs going on at the same time from sharing a file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("ft_pause_" + std::to_string(::getpid()) + "_" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json"))
                           .string();
    StoredKeyTest()
    {
        // Removes leftovers before the settings are pointed at the path, so each test starts with
        // nothing stored.
        std::filesystem::remove(file);
        Settings::UseFile(file);
    }
    ~StoredKeyTest() override
    {
        // The global settings outlive the fixture, so they are emptied to keep a stored key out of
        // later tests. The file goes last, so that a write during the clearing could not leave it
        // behind.
        Settings::Global().DeleteAll();
        std::filesystem::remove(file);
    }
};
} // namespace

TEST_F(StoredKeyTest, StoredKeyIsReadOnCreationAndAnythingElseIgnored)
{
    struct Case
    {
        const char* name;
        const char* property;
        std::function<void(Settings&)> store;
        bool assign;
        KeyCode expected;
    } const cases[] = {
        {"a key name", "Pause", [](Settings& s) { s.SetString("Pause", "LeftShift"); }, true, KeyCode::LeftShift},
        {"under the designer's key", "Keys/Pause", [](Settings& s) { s.SetString("Keys/Pause", "F5"); }, true,
         KeyCode::F5},
        {"not a key name", "Pause", [](Settings& s) { s.SetString("Pause", "Esc"); }, true, KeyCode::Q},
        {"a number, not a name", "Pause", [](Settings& s) { s.SetInt("Pause", 112); }, true, KeyCode::Q},
        {"nothing stored under the key", "Pause", [](Settings& s) { s.SetString("Other", "P"); }, true, KeyCode::Q},
        {"assignKeyFromPrefs off", "Pause", [](Settings& s) { s.SetString("Pause", "P"); }, false, KeyCode::Q},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without this the "LeftShift" stored by the first case would still be under "Pause" when
        // a later case expects nothing there.
        Settings::Global().DeleteAll();
        c.store(Settings::Global());
        // Set beforehand so that the check for a cleared flag below proves something.
        PauseManager::SetIsPaused(true);
        PauseManager& m = MakeManager([&](PauseManager& pm) {
            pm.assignKeyFromPrefs = c.assign;
            pm.propertyFromPrefs = c.property;
            // The fallback differs from every stored value, so finding Q afterwards means the
            // stored entry was not used.
            pm.pauseKey = KeyCode::Q;
        });
        EXPECT_EQ(m.pauseKey, c.expected);
        EXPECT_FALSE(PauseManager::IsPaused()); // the rest of the creation step happens regardless
        h.scene().DestroyImmediate(&m.gameObject());
    }
}

TEST_F(StoredKeyTest, SavedKeySurvivesARestartAndTogglesThePause)
{
    PauseManager& first = MakeManager([](PauseManager& m) { m.pauseKey = KeyCode::RightArrow; });
    first.SavePauseKeyOnPrefs();
    // What a later start of the game reads: the file itself.
    EXPECT_EQ(Settings(file).GetString("Pause"), "RightArrow");
    h.scene().DestroyImmediate(&first.gameObject());

    Settings::UseFile(file);
    PauseManager& second = MakeManager([](PauseManager& m) {
        m.assignKeyFromPrefs = true;
        // With the button input on, pauseKey would be ignored and the press below would do
        // nothing.
        m.useInputManager = false;
    });
    EXPECT_EQ(second.pauseKey, KeyCode::RightArrow);
    // One press only, since a second toggle would clear the flag again before the check.
    script->Press(script->frame() + 1, KeyCode::RightArrow, 1);
    h.StepFrames(3);
    EXPECT_TRUE(PauseManager::IsPaused());
}

TEST_F(PauseTest, DelayedStopWaitsWhileTimeStandsStill)
{
    Listener listener(trace);
    PauseManager& manager = MakeManager();
    manager.Pause();
    trace.clear();
    manager.StopTimeDelayed(0.5f);
    // Four times the delay passes, but Pause put the scale at 0 and the delay counts scaled time,
    // so the call stays pending.
    h.StepSeconds(2.0);
    EXPECT_TRUE(manager.IsInvoking("StopTime"));

    manager.ResetTime(); // scaled time runs again; the game is still flagged as paused
    h.StepSeconds(0.25);
    EXPECT_EQ(time().timeScale, 1.0f);
    // 0.25 + 0.3 = 0.55 s of running time, just past the 0.5 s delay; the check before it, at 0.25
    // s, was still short of it.
    h.StepSeconds(0.3);
    EXPECT_EQ(time().timeScale, 0.0f);
    EXPECT_FALSE(manager.IsInvoking("StopTime"));
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_TRUE(trace.empty()); // time only: nobody is told

    // Clears the flag and puts the scale back to 1, so the second half starts from running time.
    manager.Resume();
    manager.ResetTimeDelayed(0.5f);
    manager.StopTime();
    h.StepSeconds(1.0);
    EXPECT_EQ(time().timeScale, 0.0f); // the delayed reset waits on the clock it would restart
    // The call is still queued and cannot free itself: something else has to raise the scale
    // before its delay can run out.
    EXPECT_TRUE(manager.IsInvoking("ResetTime"));
}
