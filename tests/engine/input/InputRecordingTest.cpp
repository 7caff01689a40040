/*
 * Tests the text form of input events and the line-based files that hold whole recordings. Events
 * go to JSON and back on their own first, then as part of frames that a recorder writes and Load
 * reads. A file is a header line, one line per frame numbered from 0, and a closing line with the
 * frame count. The failure tests write such files by hand and check that the message points to the
 * path, the line and the cause.
 */
#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace ft;

namespace
{
// Only builds the path and creates nothing. Each test uses its own name, so tests running side by
// side do not overwrite each other's file.
std::string TempFile(const char* name)
{
    return (std::filesystem::temp_directory_path() / (std::string("ft_input_") + name)).string();
}

// The stream closes on return, so the text is on disk before Load opens the file. Opening also
// truncates, which lets one path serve many cases in turn.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
}

// Values such as 1/3 and 0.1 have no exact binary form, so a conversion that drops digits shows up
// as a difference. A new event kind has to be added here by hand, since nothing fails when one is
// left out.
std::vector<InputEvent> OneOfEachKind()
{
    using T = InputEvent::Type;
    return {
        InputEvent::Key(KeyCode::LeftShift, true),
        InputEvent::Key(KeyCode::E, false),
        InputEvent::MouseMove({12.5f, 700.25f}, {0.1f, -3.0f}),
        InputEvent::MouseButton(2, true),
        InputEvent::MouseButton(0, false),
        InputEvent::Scroll({0.0f, -1.0f}),
        InputEvent::Finger(T::TouchDown, 0, {1.0f / 3.0f, 2.0f / 3.0f}),
        InputEvent::Finger(T::TouchMove, 3, {640.0f, 0.0f}),
        InputEvent::Finger(T::TouchUp, 1, {5.0f, 6.0f}),
        InputEvent::Finger(T::TouchCancel, 2, {7.0f, 8.0f}),
        InputEvent::Joystick(1, -0.7f),
        InputEvent::Axis("Mouse X", 0.3f),
        InputEvent::Release("Mouse X"),
    };
}
} // namespace

TEST(InputRecording, EveryEventKindSurvivesJsonExactly)
{
    for (const InputEvent& e : OneOfEachKind())
    {
        nlohmann::json j = e.ToJson();
        SCOPED_TRACE(j.dump());
        std::string error;
        // Through text, as a recording file holds it.
        auto back = InputEvent::FromJson(nlohmann::json::parse(j.dump()), error);
        ASSERT_TRUE(back.has_value()) << error;
        EXPECT_EQ(*back, e);
    }
}

TEST(InputRecording, MalformedEventsSayWhatIsWrong)
{
    // Each text is valid JSON, because parse would throw on broken syntax before FromJson saw it.
    // Only the content of the event is wrong. The second field is a fragment the message must
    // contain, so the wording around it may change.
    struct Case { const char* json; const char* error; } const cases[] = {
        {R"({"key":"W"})", "\"t\""},
        {R"({"t":"jump"})", "unknown input event kind 'jump'"},
        {R"({"t":"keyDown","key":"Shift"})", "\"key\""},
        {R"({"t":"mouseDown","button":9})", "\"button\" must be 0..6"},
        {R"({"t":"touchDown","finger":0,"pos":[1]})", "\"pos\" must be [x, y]"},
        {R"({"t":"touchMove","finger":-1,"pos":[1,2]})", "\"finger\" must not be negative"},
        {R"({"t":"setAxis","name":"Horizontal"})", "\"value\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_FALSE(InputEvent::FromJson(nlohmann::json::parse(c.json), error).has_value());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(InputRecording, RecorderWritesWhatLoadReadsBack)
{
    std::string path = TempFile("roundtrip.jsonl");
    RecordingHeader header{42, "levels/demo.json", 800, 480, "touch"};
    // 1/60 and 1/3 do not survive being written with a few decimals, so these steps show whether
    // full precision is kept.
    const double dts[] = {1.0 / 60.0, 0.0123456789012345, 1.0 / 3.0};
    {
        InputRecorder rec(path, header);
        ASSERT_TRUE(rec.ok());
        // A frame without events still gets its line, because its time step is part of the
        // recording.
        rec.WriteFrame(dts[0], {});
        rec.WriteFrame(dts[1], OneOfEachKind());
        rec.WriteFrame(dts[2], {InputEvent::Key(KeyCode::Escape, true)});
    } // closed by the destructor
    std::string error;
    auto loaded = Recording::Load(path, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    // The closing line makes a recording complete. The truncation test below loads a file without
    // one and gets false.
    EXPECT_TRUE(loaded->complete);
    EXPECT_EQ(loaded->header.seed, 42u);
    EXPECT_EQ(loaded->header.level, "levels/demo.json");
    EXPECT_EQ(loaded->header.width, 800);
    EXPECT_EQ(loaded->header.height, 480);
    ASSERT_EQ(loaded->frames.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded->frames[i].dt, dts[i]); // bit for bit: replays depend on it
    EXPECT_TRUE(loaded->frames[0].events.empty());
    EXPECT_EQ(loaded->frames[1].events, OneOfEachKind());
    std::remove(path.c_str());
}

TEST(InputRecording, BadFilesNameTheLine)
{
    const std::string head = R"({"recording":1,"seed":3})" "\n";
    struct Case { const char* name; std::string text; const char* error; } const cases[] = {
        {"empty", "", "empty file"},
        {"not a recording", R"({"level":"x"})" "\n", ":1: not an input recording"},
        {"garbage", head + "{nope\n", ":2: not a JSON object"},
        {"frame skipped", head + R"({"f":1,"dt":0.1})" "\n", ":2: expected frame 0"},
        {"negative dt", head + R"({"f":0,"dt":-1})" "\n", ":2: \"dt\""},
        {"bad event", head + R"({"f":0,"dt":0.1,"e":[{"t":"keyDown"}]})" "\n", ":2: event 0: \"key\""},
        {"wrong end count", head + R"({"f":0,"dt":0.1})" "\n" R"({"end":5})" "\n", ":3: the closing line counts 5"},
        {"after the end", head + R"({"end":0})" "\n" R"({"f":0,"dt":0.1})" "\n", ":3: nothing may follow"},
    };
    std::string path = TempFile("bad.jsonl");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WriteText(path, c.text);
        std::string error;
        EXPECT_FALSE(Recording::Load(path, error).has_value());
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::remove(path.c_str());
    std::string error;
    // No test writes a file of this name, so opening it fails.
    EXPECT_FALSE(Recording::Load(TempFile("missing.jsonl"), error).has_value());
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(InputRecording, ATruncatedRecordingStillLoadsItsFrames)
{
    std::string path = TempFile("truncated.jsonl");
    // There is no closing line, as when a program stops before its recorder is destroyed. A
    // missing count is accepted and only clears the complete flag, while a wrong count is refused
    // in the test above.
    WriteText(path, R"({"recording":1,"seed":3})" "\n" R"({"f":0,"dt":0.5})" "\n");
    std::string error;
    auto loaded = Recording::Load(path, error);
    ASSERT_TRUE(loaded.has_value()) << error;
    EXPECT_FALSE(loaded->complete);
    EXPECT_EQ(loaded->frames.size(), 1u);
    std::remove(path.c_str());
}
