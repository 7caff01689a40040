/*
 * Checks how controllers and clips are read from JSON and how curves are sampled. The first test
 * breaks a valid controller in one place at a time and looks for a problem with the right JSON
 * pointer and text. The second goes through files, where the outcome is either an asset or an
 * empty pointer with an error string. The last one needs no loader: it evaluates tracks and
 * wrapped times directly against worked-out values.
 */
#include "AnimTestClips.h"
#include "engine/core/Paths.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ft
{
namespace
{
// Valid as it stands, with two states and one transition between them; state B shows that a clip
// is optional. The pointers in the case table index into this layout, so moving an entry here
// breaks the table.
nlohmann::json OneStateController()
{
    return {{"parameters", {{{"name", "Open"}, {"type", "Trigger"}}, {{"name", "Speed"}, {"type", "Float"}}}},
            {"clips", {{{"name", "c"}, {"tracks", {{{"property", "localPosition.y"}, {"keys", {{0, 0}, {1, 1}}}}}}}}},
            {"layers",
             {{{"name", "Base Layer"},
               {"states", {{{"name", "A"}, {"clip", "c"}}, {{"name", "B"}}}},
               {"transitions", {{{"from", "A"}, {"to", "B"}, {"conditions", {{{"parameter", "Open"}, {"mode", "If"}}}}}}}}}}};
}

std::string WriteTemp(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path reaches a loader. A file left by an earlier run is overwritten.
    std::ofstream(path) << text;
    return path.string();
}
} // namespace

TEST(AnimationAssetTest, ControllerProblemsNameTheirPlace)
{
    RegisterHarnessTypes();
    // The place that gets changed and the place the problem must name can differ: emptying a
    // transition's conditions is reported at the transition, a repeated name at the second state,
    // and keys out of order at the first key that goes back in time.
    struct Case
    {
        const char* name;
        const char* pointer; // as JSON pointer, into OneStateController()
        nlohmann::json value;
        const char* where;
        const char* what;
    } const cases[] = {
        {"transition to a missing state", "/layers/0/transitions/0/to", "Nowhere", "/layers/0/transitions/0/to",
         "no state named 'Nowhere'"},
        {"transition from a missing state", "/layers/0/transitions/0/from", "Gone", "/layers/0/transitions/0/from",
         "no state named 'Gone'"},
        {"state with a missing clip", "/layers/0/states/0/clip", "walk", "/layers/0/states/0/clip", "no clip named 'walk'"},
        {"misspelt field", "/layers/0/states/0/speeed", 2, "/layers/0/states/0/speeed", "unknown field of AnimatorState"},
        {"unknown property", "/clips/0/tracks/0/property", "position.y", "/clips/0/tracks/0/property",
         "unknown property 'position.y'"},
        {"keys out of order", "/clips/0/tracks/0/keys", {{1, 0}, {0, 1}}, "/clips/0/tracks/0/keys/1", "time order"},
        {"mode that does not fit", "/layers/0/transitions/0/conditions/0/mode", "Greater",
         "/layers/0/transitions/0/conditions/0/mode", "does not fit"},
        {"missing parameter", "/layers/0/transitions/0/conditions/0/parameter", "Jump",
         "/layers/0/transitions/0/conditions/0/parameter", "no parameter named 'Jump'"},
        {"transition that can never fire", "/layers/0/transitions/0/conditions", nlohmann::json::array(),
         "/layers/0/transitions/0", "needs conditions or an exitTime"},
        {"speed from a trigger", "/layers/0/states/0/speedParameter", "Open", "/layers/0/states/0/speedParameter",
         "Float parameter"},
        {"missing default state", "/layers/0/defaultState", "C", "/layers/0/defaultState", "no state named 'C'"},
        {"two states of one name", "/layers/0/states/1/name", "A", "/layers/0/states/1", "a second state named 'A'"},
        {"bad enum", "/parameters/0/type", "Vector", "/parameters/0/type", "expected one of Float, Int, Bool, Trigger"},
        {"no layers", "/layers", nlohmann::json::array(), "", "expected at least one layer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        nlohmann::json j = OneStateController();
        // Indexing by pointer creates a member that is absent, which is how speeed, speedParameter
        // and defaultState get into the document; members already there are replaced.
        j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        LoadContext ctx;
        ctx.file = "animations/test.json";
        EXPECT_FALSE(AnimatorController::FromJson(j, ctx));
        // One mistake may yield several problems, so the expected one can be anywhere in the list.
        bool found = false;
        for (const LoadProblem& p : ctx.problems)
            found |= p.pointer == c.where && p.message.find(c.what) != std::string::npos;
        EXPECT_TRUE(found) << (ctx.problems.empty() ? std::string("no problems") : ctx.problems.front().ToString());
    }
    // The unchanged controller has to load without problems, otherwise the failures above would
    // say nothing about the changed field.
    LoadContext ok;
    EXPECT_TRUE(AnimatorController::FromJson(OneStateController(), ok));
    EXPECT_TRUE(ok.problems.empty());
}

TEST(AnimationAssetTest, ClipFilesLoadSharedAndNamedAfterTheFile)
{
    RegisterHarnessTypes();
    const std::string file = WriteTemp("ft_anim_spin.json",
                                       R"({ "wrapMode": "Loop", "tracks": [ { "property": "localEulerAngles.y",
                                            "interpolation": "Linear", "keys": [[0, 0], [2, 360]] } ] })");
    std::string error;
    auto clip = AnimationClip::LoadAsset(file, error);
    ASSERT_TRUE(clip) << error;
    // The JSON holds no name, so the clip takes it from the file name without the extension.
    EXPECT_EQ(clip->name, "ft_anim_spin");
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->tracks[0].Evaluate(0.5f), 90.0f);
    // Shared pointers compare by address: the second load must return the very same clip object,
    // not an equal copy.
    EXPECT_EQ(AnimationClip::LoadAsset(file, error), clip);

    // This text stops inside the track, so parsing fails before the property name matters. The
    // next file is complete JSON and gets as far as that check.
    const std::string broken = WriteTemp("ft_anim_broken.json", R"({ "tracks": [ { "property": "localScale.w" )");
    EXPECT_FALSE(AnimationClip::LoadAsset(broken, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    const std::string wrong = WriteTemp("ft_anim_wrong.json", R"({ "tracks": [ { "property": "localScale.w", "keys": [[0, 1]] } ] })");
    EXPECT_FALSE(AnimationClip::LoadAsset(wrong, error));
    EXPECT_NE(error.find("/tracks/0/property: unknown property 'localScale.w'"), std::string::npos) << error;

    // The shipped door controller: closed by default, with the "Door_open" state.
    auto door = AnimatorController::LoadAsset(Paths::Asset("animations/door.json"), error);
    ASSERT_TRUE(door) << error;
    ASSERT_EQ(door->layers.size(), 1u);
    EXPECT_EQ(door->layers[0].states[static_cast<size_t>(door->layers[0].defaultIndex)].name, "Closed");
    EXPECT_GE(door->layers[0].FindState("Door_open"), 0);
}

TEST(AnimationAssetTest, TracksInterpolateAsAsked)
{
    // Smooth at 0.25 expects 10 * (3t^2 - 2t^3) = 10 * (0.1875 - 0.03125) = 1.5625, and Constant
    // keeps the earlier key's 0 until the next key. Times before the first key or after the last
    // one give that key's value.
    struct Case
    {
        AnimationTrack::Interpolation mode;
        float at, value;
    } const cases[] = {
        {AnimationTrack::Interpolation::Linear, 0.25f, 2.5f},
        {AnimationTrack::Interpolation::Smooth, 0.25f, 10.0f * (3 * 0.0625f - 2 * 0.015625f)},
        {AnimationTrack::Interpolation::Constant, 0.75f, 0.0f},
        {AnimationTrack::Interpolation::Linear, -1.0f, 0.0f},
        {AnimationTrack::Interpolation::Linear, 3.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.at);
        AnimationTrack t;
        t.keys = Curve{{0, 0}, {1, 10}};
        t.interpolation = c.mode;
        EXPECT_NEAR(t.Evaluate(c.at), c.value, 1e-5f);
    }
    // With a clip length of 1, PingPong maps 1.5 to 0.5 on the way back and 2.5 to 0.5 on the way
    // out again. Loop takes -0.25 to 0.75, so negative time wraps, while ClampForever holds it at
    // 0.
    struct Wrap
    {
        WrapMode mode;
        float time, sampled;
    } const wraps[] = {
        {WrapMode::Loop, 2.5f, 0.5f}, {WrapMode::PingPong, 1.5f, 0.5f}, {WrapMode::PingPong, 2.5f, 0.5f},
        {WrapMode::Once, 2.5f, 1.0f}, {WrapMode::ClampForever, -1.0f, 0.0f}, {WrapMode::Loop, -0.25f, 0.75f},
    };
    for (const Wrap& w : wraps)
        EXPECT_NEAR(WrappedClipTime(w.time, 1.0f, w.mode), w.sampled, 1e-6f) << "time " << w.time;
}
} // namespace ft
