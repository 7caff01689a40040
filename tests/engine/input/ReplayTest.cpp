#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/input/InputSession.h"
#include "engine/input/ScriptedInput.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace ft;

namespace
{
/// Moves its object from every kind of input, with a random part, so any drift shows.
struct Mover : Component
{
    std::vector<Vec3> path; // the position after every frame
    void OnUpdate(float dt) override
    {
        Input& in = Input::Get(engine());
        Vec3 p = transform().position();
        p.x += in.GetAxis("Horizontal") * 5.0f * dt;
        p.z += in.GetAxis("Vertical") * 5.0f * dt;
        if (in.GetButtonDown("Jump"))
            p.y += 1.0f + Random::Value();
        for (const Touch& t : in.touches())
            if (t.phase == TouchPhase::Moved)
                p += Vec3(t.deltaPosition.x, 0.0f, t.deltaPosition.y) * 0.01f;
        if (in.GetMouseButton(0))
            p.x += in.mousePosition().x * 1e-4f;
        transform().SetPosition(p);
        path.push_back(p);
    }
};

struct Outcome
{
    std::vector<Vec3> path;
    long frames;
    double time;
};

Outcome RunSession(const std::string& record, const std::string& replay, std::unique_ptr<ScriptedInput> script)
{
    InputSession session;
    std::string error;
    EXPECT_TRUE(session.Open(record, replay, error)) << error;
    const uint64_t seed = session.replayHeader() ? session.replayHeader()->seed : 7;
    SceneHarness h(seed);
    Mover& body = h.Create("Body").AddComponent<Mover>();
    if (script)
        Input::Get(h.engine).SetSource(std::move(script));
    EXPECT_TRUE(session.Attach(h.engine, RecordingHeader{seed, "test", 1280, 720, "keyboard"}));
    if (session.replaying())
        session.RunReplay(h.engine);
    else
        h.engine.RunHeadless(3.0); // recording works under whichever loop drives the frames
    Input::Get(h.engine).StopRecording();
    return {body.path, h.engine.time.frameCount, h.engine.time.time};
}
} // namespace

TEST(Replay, ARecordedSessionReplaysToTheSamePositions)
{
    const std::string file = (std::filesystem::temp_directory_path() / "ft_replay_session.jsonl").string();
    auto script = std::make_unique<ScriptedInput>();
    script->Press(3, KeyCode::D, 40)
        .Press(30, KeyCode::W, 25)
        .Press(50, KeyCode::A, 10) // reversal while D is still held
        .Press(70, KeyCode::Space, 2)
        .Press(71, KeyCode::Space, 1) // pressed again while held: no second edge
        .Drag(90, 0, {300, 200}, {420, 260}, 12)
        .MouseMove(120, {640, 360}, {0, 0})
        .MouseButton(121, 0, true)
        .MouseButton(140, 0, false)
        .Press(150, KeyCode::Space, 1);
    const Outcome recorded = RunSession(file, "", std::move(script));
    ASSERT_EQ(recorded.path.size(), 180u);
    ASSERT_GT(recorded.path.back().x, 0.5f); // the session really moved the body
    ASSERT_GT(recorded.path.back().y, 1.0f);

    const Outcome replayed = RunSession("", file, nullptr);
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.time, recorded.time);
    // Bit for bit, frame by frame: a replay that ran its events a frame late would end in the
    // same place and still fail here.
    ASSERT_EQ(replayed.path.size(), recorded.path.size());
    for (size_t f = 0; f < recorded.path.size(); ++f)
    {
        ASSERT_EQ(replayed.path[f].x, recorded.path[f].x) << "frame " << f;
        ASSERT_EQ(replayed.path[f].y, recorded.path[f].y) << "frame " << f;
        ASSERT_EQ(replayed.path[f].z, recorded.path[f].z) << "frame " << f;
    }
    std::remove(file.c_str());
}

TEST(Replay, AnUnreadableReplayIsRefusedBeforeTheRunStarts)
{
    InputSession session;
    std::string error;
    EXPECT_FALSE(session.Open("", "/nonexistent/ft_replay.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/ft_replay.jsonl: cannot be opened"), std::string::npos);
}
