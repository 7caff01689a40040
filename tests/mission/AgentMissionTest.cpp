// The enemy side of the mission: the mission-complete state ends the game, the alarm sounds on a call for help.
#include "game/mission/Alarm.h"
#include "game/mission/DemoDoneState.h"
#include "game/mission/GameManager.h"

#include "ai/core/Novras.h"
#include "ai/core/StateSkeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Messages.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ft
{
namespace
{
// An enemy that patrols (a do-nothing state) until it is switched into its mission-complete state.
struct Enemy
{
    // Both pointers are borrowed from components that the scene owns, so an Enemy must not be used
    // after its scene is replaced.
    Novras* fsm = nullptr;
    DemoDoneState* done = nullptr;
};

Enemy MakeEnemy(Scene& scene, const std::string& name)
{
    // The agent is put together inside one batch: both states exist and are listed, and the
    // initial state is chosen, before EndBatch. Further wiring belongs in the same stretch.
    scene.BeginBatch();
    GameObject& agent = scene.CreateObject(name);
    GameObject& states = scene.CreateObject("States", &agent.transform());
    Enemy e;
    e.fsm = &agent.AddComponent<Novras>();
    auto& patrol = states.AddComponent<StateSkeleton>();
    patrol.name = "Patrol";
    e.done = &states.AddComponent<DemoDoneState>();
    // ChangeActiveStateByName finds the state by this name, so it must match the "Done" used in
    // the tests.
    e.done->name = "Done";
    e.fsm->states = {&patrol, e.done};
    e.fsm->initialState = &patrol;
    scene.EndBatch();
    return e;
}

struct DemoDoneStateTest : ::testing::Test
{
    SceneHarness harness;
    int loads = 0;
    DemoDoneStateTest()
    {
        // A reload asks this factory for its scene, so counting the calls counts the reloads and
        // no level file is needed. The harness made its first scene before the factory was set,
        // which is why loads starts at 0 here.
        harness.engine.sceneFactory = [this](Engine& e) {
            ++loads;
            return std::make_unique<Scene>(e, "Reloaded");
        };
    }
    GameManager& AddManager()
    {
        return harness.Create("GameManager").AddComponent<GameManager>();
    }
};

TEST_F(DemoDoneStateTest, EnteringItLosesTheGameOnceAndCachesTheManager)
{
    GameManager& manager = AddManager();
    Enemy a = MakeEnemy(harness.scene(), "Grunt1");
    Enemy b = MakeEnemy(harness.scene(), "Grunt2");
    harness.StepFrames(2);
    EXPECT_EQ(a.done->DefaultDisplayName(), "Demo Done");

    a.fsm->ChangeActiveState(a.done);
    EXPECT_TRUE(manager.IsGameOver());
    EXPECT_EQ(a.done->gameManager.get(), &manager) << "found by type on first entry and kept";
    b.fsm->ChangeActiveStateByName("Done"); // another enemy arriving changes nothing further
    harness.StepFrames(3);
    EXPECT_EQ(a.fsm->currentState(), a.done) << "the state keeps the enemy in it";

    // The three frames above already count towards the five seconds, so the deadline passes within
    // this step. The reload replaces the scene, so manager, a and b must not be touched
    // afterwards.
    harness.StepSeconds(5.0);
    EXPECT_EQ(loads, 1) << "one reload, five seconds after the first entry";
}

TEST_F(DemoDoneStateTest, UsesTheManagerSetInTheLevelAndDoesNothingAfterAWin)
{
    // With two managers present, a search by type could come back with this one; the checks below
    // show that the field set beforehand decides.
    GameManager& other = AddManager();
    GameManager& wired = AddManager();
    Enemy e = MakeEnemy(harness.scene(), "Grunt");
    e.done->gameManager = &wired;
    harness.StepFrames(1);
    wired.Win();
    e.fsm->ChangeActiveState(e.done);
    EXPECT_FALSE(wired.IsGameOver()) << "a won game is not lost any more";
    EXPECT_FALSE(other.IsGameOver()) << "only the wired manager is asked";
    // Six seconds outlast the five-second reload delay, so a loss that slipped through would show
    // up in loads.
    harness.StepSeconds(6.0);
    EXPECT_EQ(loads, 0);
}

TEST_F(DemoDoneStateTest, WithoutAnyManagerReportsAndEndsNothing)
{
    // This only keeps the harness from failing the test on the error. The Count check below still
    // demands exactly one report, and it names the object that holds the state, "Grunt/States",
    // not the agent above it.
    harness.ExpectError("no GameManager in the scene");
    Enemy e = MakeEnemy(harness.scene(), "Grunt");
    harness.StepFrames(1);
    e.fsm->ChangeActiveState(e.done);
    EXPECT_EQ(harness.log.Count(LogLevel::Error, "DemoDoneState on 'Grunt/States'"), 1);
    EXPECT_EQ(e.fsm->currentState(), e.done);
    harness.StepSeconds(6.0);
    EXPECT_EQ(loads, 0);
}

TEST(Alarm, EveryCallForHelpStartsTheSoundAgainOverTheOthers)
{
    SceneHarness harness;
    GameObject& agent = harness.Create("Grunt");
    auto& source = agent.AddComponent<AudioSource>();
    // With this off, the voices counted below come from the alarm alone.
    source.playOnAwake = false;
    auto& alarm = agent.AddComponent<Alarm>();
    // One second of sound (44100 samples at 44100 a second), so the first voice is still playing
    // when the second call comes 0.25 s later.
    alarm.alarmSound.asset = AudioClip::Create("alarm", 44100, 1, 44100);
    harness.StepFrames(1);

    // The get-help state sends this by name with the receiver optional.
    EXPECT_TRUE(Messages::Send(agent, "OnGetHelp", {}, Receiver::Optional));
    EXPECT_EQ(source.voiceCount(), 1);
    harness.StepSeconds(0.25);
    Messages::Send(agent, "OnGetHelp", {}, Receiver::Optional);
    EXPECT_EQ(source.voiceCount(), 2) << "the second alarm overlaps the first";
    EXPECT_TRUE(source.isPlaying());
}

TEST(Alarm, WithoutAnAudioSourceReportsAndPlaysNothing)
{
    SceneHarness harness;
    harness.ExpectError("has no AudioSource");
    GameObject& agent = harness.Create("Grunt");
    agent.AddComponent<Alarm>().alarmSound.asset = AudioClip::Create("alarm", 100, 1, 44100);
    Messages::Send(agent, "OnGetHelp", {}, Receiver::Optional);
    EXPECT_EQ(harness.log.Count(LogLevel::Error, "Alarm: 'Grunt' has no AudioSource"), 1);
}
} // namespace
} // namespace ft
