// Runs of the demo compared by their state hash and their messages with frame numbers: a recorded
// play-through replays the same twice, and the same seed plays the same.
#include "app/Autopilot.h"
#include "app/StateHash.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Random.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputSession.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Screen.h"
#include "game/mission/MessagePrinter.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace ft;

namespace
{
struct Outcome
{
    std::vector<std::string> messages; ///< "FRAME message: text"
    uint64_t hash = 0;
    long frames = 0;
};

/// The headless game as the binary runs it: the demo with the autopilot, or a replay.
Outcome Play(uint64_t seed, double seconds, const std::string& record, const std::string& replay)
{
    SceneHarness registered; // every class known; its own engine stays idle
    InputSession session;
    std::string error;
    EXPECT_TRUE(session.Open(record, replay, error)) << error;
    if (const RecordingHeader* h = session.replayHeader())
        seed = h->seed;
    Random::InitState(seed);
    Engine engine;
    engine.headless = true;
    Screen::SetSize(1280, 720);
    Outcome run;
    PrintMissionMessages(engine, [&](const std::string& line) {
        run.messages.push_back(std::to_string(engine.time.frameCount) + " " + line);
    });
    StateHash& hash = engine.Service<StateHash>();
    AudioDevice::Get(engine);
    Gui::Get(engine);
    const RecordingHeader header{seed, "levels/demo.json", 1280, 720, "touch"};
    EXPECT_TRUE(session.Attach(engine, header, false));
    std::vector<LoadProblem> problems;
    EXPECT_TRUE(LevelLoader::Load(engine, "levels/demo.json", problems));
    EXPECT_TRUE(session.StartRecording(engine, header));
    if (session.replaying())
        session.RunReplay(engine);
    else
    {
        engine.Service<Autopilot>().Start(Autopilot::Mode::Win);
        engine.RunHeadless(seconds);
    }
    EXPECT_TRUE(session.FinishRecording());
    run.hash = hash.value();
    run.frames = hash.framesSampled();
    return run;
}

TEST(Determinism, ARecordedPlayThroughReplaysTheSameTwice)
{
    const std::string file =
        (std::filesystem::temp_directory_path() / ("ft_determinism_" + std::to_string(::getpid()) + ".jsonl")).string();
    const Outcome recorded = Play(3, 40.0, file, "");
    ASSERT_GE(recorded.messages.size(), 2u); // the opening and at least one more
    const Outcome first = Play(0, 0.0, "", file);
    const Outcome second = Play(0, 0.0, "", file);
    std::filesystem::remove(file);
    EXPECT_EQ(first.frames, recorded.frames);
    EXPECT_EQ(first.messages, recorded.messages);
    EXPECT_EQ(first.hash, recorded.hash);
    EXPECT_EQ(second.messages, first.messages);
    EXPECT_EQ(second.hash, first.hash);
}

TEST(Determinism, TheSameSeedPlaysTheSameAndAnotherSeedDoesNot)
{
    const Outcome a = Play(5, 20.0, "", "");
    const Outcome b = Play(5, 20.0, "", "");
    EXPECT_EQ(a.messages, b.messages);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.frames, 1200);
    // The hash sees the run: a different seed moves the guards differently.
    EXPECT_NE(Play(6, 20.0, "", "").hash, a.hash);
}
} // namespace
