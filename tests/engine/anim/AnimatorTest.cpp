/*
 * Drives an Animator in a harness scene and checks which state each layer reports and what lands
 * on the transform. The tests build a controller from JSON or load one, set parameters or call
 * Play or CrossFade, then step the clock and compare. A frame lasts 1/64 s, so expected values are
 * plain fractions of a clip. State times and parameters carry over from step to step, so later
 * checks in a test depend on what the earlier ones have already played.
 */
#include "AnimTestClips.h"
#include "engine/anim/Animator.h"
#include "engine/core/Paths.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Idle (2 s, x = 0) and Run (1 s, x 0..10), both looping; a Jump (0.5 s, once) reached by trigger.
nlohmann::json Locomotion()
{
    // Two straight keys, x going from 0 to the given end value. For the run clip x is therefore
    // ten times the fraction of the loop that has played.
    auto slide = [](const char* name, float to, float seconds) {
        return nlohmann::json{{"name", name},
                              {"tracks", {{{"property", "localPosition.x"}, {"interpolation", "Linear"}, {"keys", {{0, 0}, {seconds, to}}}}}}};
    };
    // Jump can be entered from any state but needs the trigger and Grounded together, and Grounded
    // starts out true. Its exitTime of 1 sends it back to Idle after one full pass, 0.5 s.
    // Durations of 0 make each transition a cut, so no blended frames disturb the numbers.
    return {{"parameters",
             {{{"name", "Speed"}, {"type", "Float"}},
              {{"name", "Jump"}, {"type", "Trigger"}},
              {{"name", "Grounded"}, {"type", "Bool"}, {"default", 1}}}},
            {"clips", {slide("idle", 0, 2), slide("run", 10, 1), slide("jump", 0, 0.5f)}},
            {"layers",
             {{{"name", "Base Layer"},
               {"defaultState", "Idle"},
               {"states",
                {{{"name", "Idle"}, {"clip", "idle"}, {"loop", true}},
                 {{"name", "Run"}, {"clip", "run"}, {"loop", true}, {"speedParameter", "Speed"}, {"tag", "Moving"}},
                 {{"name", "Jump"}, {"clip", "jump"}}}},
               {"transitions",
                {{{"from", "Idle"}, {"to", "Run"}, {"duration", 0}, {"conditions", {{{"parameter", "Speed"}, {"mode", "Greater"}, {"threshold", 0.1}}}}},
                 {{"from", "Run"}, {"to", "Idle"}, {"duration", 0}, {"conditions", {{{"parameter", "Speed"}, {"mode", "Less"}, {"threshold", 0.1}}}}},
                 {{"from", "Any"}, {"to", "Jump"}, {"duration", 0}, {"conditions", {{{"parameter", "Jump"}, {"mode", "If"}}, {{"parameter", "Grounded"}, {"mode", "If"}}}}},
                 {{"from", "Jump"}, {"to", "Idle"}, {"duration", 0}, {"exitTime", 1}}}}}}}};
}

struct AnimatorTest : ::testing::Test
{
    SceneHarness h;

    Animator& Make(const nlohmann::json& controller, const char* objectName = "Agent")
    {
        // The controller is assigned after the component is added but before the caller steps a
        // frame. Problems in the JSON fail the test from within ControllerFromJson.
        auto& a = h.Create(objectName).AddComponent<Animator>();
        a.controller.asset = ControllerFromJson(controller);
        return a;
    }
};
} // namespace

TEST_F(AnimatorTest, CrossFadeEndsInTheNewStateAndReportsItsNormalizedTime)
{
    nlohmann::json j = Locomotion();
    j["layers"][0]["transitions"] = nlohmann::json::array(); // only the cross-fade moves it
    Animator& a = Make(j);
    // Run's rate is multiplied by Speed, so 1 plays it at the clip's own pace. With the
    // transitions removed, this value cannot start Run by itself.
    a.SetFloat("Speed", 1.0f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    h.StepSeconds(0.5);

    a.CrossFade("Run", 0.25f); // a quarter of Idle's 2 s: half a second
    EXPECT_TRUE(a.IsInTransition(0));
    h.StepSeconds(0.25);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "while fading, the state being left is current";
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Run"));
    EXPECT_NEAR(a.transform().localPosition().x, 0.5f * 2.5f, 1e-4f) << "half way: half of Run's x at 0.25 s";

    h.StepSeconds(0.25);
    EXPECT_FALSE(a.IsInTransition(0));
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_TRUE(info.IsName("Base Layer.Run"));
    EXPECT_FALSE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsTag("Moving"));
    EXPECT_EQ(info.name, "Run");
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f) << "Run played through the fade";
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).name.empty());

    // Half a loop already played plus 0.75 s makes 1.25 loops. The pose uses the fraction alone:
    // 0.25 * 10 = 2.5.
    h.StepSeconds(0.75);
    info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 1.25f, 1e-5f) << "a looping state counts its loops";
    EXPECT_NEAR(a.transform().localPosition().x, 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndSpeed)
{
    Animator& a = Make(Locomotion());
    a.SetFloat("Speed", 2.0f);
    EXPECT_EQ(a.GetFloat("Speed"), 2.0f);
    h.StepFrames(1);
    ASSERT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    h.StepSeconds(0.25);
    // 0.25 s at double speed is half of the 1 s clip. The frame that took the transition adds
    // nothing to Run's time, otherwise this would read 0.53.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f) << "Run's speed is multiplied by Speed";
    // The length reported is the time the state takes at its present speed: 1 s / 2.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).length, 0.5f);

    a.SetFloat("Speed", 0.0f);
    h.StepFrames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // A trigger fires one transition and is used up; the jump then leaves at its end.
    a.SetBool("Grounded", false);
    // With Grounded false the transition is refused and the trigger stays set, so it fires later,
    // once Grounded turns true, without being set again.
    a.SetTrigger("Jump");
    h.StepFrames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "all conditions must hold";
    a.SetBool("Grounded", true);
    h.StepFrames(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    EXPECT_FALSE(a.GetBool("Jump"));
    // This is half of the jump. The further 0.3 s carries it past its 0.5 s end, where the
    // exitTime transition returns to Idle.
    h.StepSeconds(0.25);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    h.StepSeconds(0.3);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Unknown parameters are reported once, not every frame.
    for (int i = 0; i < 3; ++i)
        a.SetFloat("Direction", 1.0f);
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "Animator on 'Agent': SetFloat: no parameter named 'Direction'"), 1);
    a.SetFloat("Grounded", 1.0f);
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "parameter 'Grounded' is of another type"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateOnWhicheverLayerHoldsIt)
{
    nlohmann::json j = Locomotion();
    j["layers"][0]["transitions"] = nlohmann::json::array();
    // Upper names no default state and starts in its first one, Rest. That has no clip, so the
    // layer leaves the pose alone until Wave is played.
    j["layers"].push_back({{"name", "Upper"},
                           {"weight", 0.5},
                           {"states", {{{"name", "Rest"}}, {{"name", "Wave"}, {"clip", "run"}, {"loop", true}}}}});
    Animator& a = Make(j);
    a.SetFloat("Speed", 1.0f);
    ASSERT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.GetLayerIndex("Upper"), 1);

    // A layer of -1 searches the layers for the name. The last argument is a normalized start
    // time, so Run begins at x = 5.
    a.Play("Run", -1, 0.5f);
    h.StepFrames(1);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1.0f / 64, 1e-5f);
    EXPECT_NEAR(a.transform().localPosition().x, 5.0f + 10.0f / 64, 1e-4f) << "an empty state animates nothing";

    a.Play("Wave"); // only the second layer has it
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(1).IsName("Wave"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    a.Play("Run", 0, 0.25f);
    a.Play("Wave", 1, 0.75f);
    h.StepFrames(1);
    // Both layers sample the run clip, each at its own time: 2.65625 below and 7.65625 above. A
    // weight of 0.5 gives the midpoint, 5.15625.
    const float run = 2.5f + 10.0f / 64, wave = 7.5f + 10.0f / 64;
    EXPECT_NEAR(a.transform().localPosition().x, run + (wave - run) * 0.5f, 1e-4f) << "the upper layer overrides half";

    a.Play("Fly");
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "Animator on 'Agent': Play found no state named 'Fly'"));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(a.HasState(0, Animator::StringToHash("Idle")));
    EXPECT_FALSE(a.HasState(1, Animator::StringToHash("Idle")));
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectTheWayItFaces)
{
    auto track = [](const char* property, float to) {
        return nlohmann::json{{"property", property}, {"interpolation", "Linear"}, {"keys", {{0, 0}, {1, to}}}};
    };
    Animator& a = Make({{"clips", {{{"name", "walk"}, {"tracks", {track("localPosition.z", 1.5f)}}},
                                   {{"name", "turn"}, {"tracks", {track("localEulerAngles.y", 90.0f)}}}}},
                        {"layers", {{{"states", {{{"name", "Walk"}, {"clip", "walk"}, {"loop", true}},
                                                 {{"name", "Turn"}, {"clip", "turn"}, {"loop", true}}}}}}}});
    a.applyRootMotion = true;
    a.transform().SetEulerAngles({0, 90, 0}); // facing +x
    // Movement adds up across loop ends: the curve's jump from 1.5 back to 0 must not pull the
    // object back. The clip's z is turned by the object's 90 degrees into world x.
    h.StepSeconds(2.5);
    EXPECT_NEAR(a.transform().position().x, 3.75f, 1e-3f) << "two and a half strides of 1.5";
    EXPECT_NEAR(a.transform().position().z, 0.0f, 1e-3f);

    a.Play("Turn");
    // Rotation adds up in the same way: 90 + 1.5 * 90 = 225. Turn has no position track, so the
    // object stays where the walk left it.
    h.StepSeconds(1.5);
    EXPECT_NEAR(a.transform().eulerAngles().y, 225.0f, 1e-2f);
    EXPECT_NEAR(a.transform().position().x, 3.75f, 1e-3f);

    // Without root motion the same clip pins the position to its curve.
    a.applyRootMotion = false;
    a.Play("Walk", 0, 0.5f);
    h.StepFrames(1);
    EXPECT_NEAR(a.transform().localPosition().z, 0.75f + 1.5f / 64, 1e-4f);
}

TEST_F(AnimatorTest, TheDoorOpensFromWhereverItStands)
{
    GameObject& door = h.Create("Door");
    // Placed away from the origin, so a clip that overwrote the position instead of offsetting it
    // would show.
    door.transform().SetPosition({3, 1, 7});
    auto& a = door.AddComponent<Animator>();
    std::string error;
    a.controller.asset = AnimatorController::LoadAsset(Paths::Asset("animations/door.json"), error);
    ASSERT_TRUE(a.controller) << error;
    h.StepSeconds(1.0);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Closed"));
    EXPECT_EQ(door.transform().position(), Vec3(3, 1, 7));

    a.Play("Door_open"); // by name, on whichever layer holds it
    // Still on its way: y lies strictly between the closed 1 and the open 1 - 4.5 = -3.5.
    h.StepSeconds(0.75);
    EXPECT_LT(door.transform().position().y, 1.0f);
    EXPECT_GT(door.transform().position().y, -3.5f);
    h.StepSeconds(1.0);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Door_open"));
    EXPECT_GE(info.normalizedTime, 1.0f);
    EXPECT_NEAR(door.transform().position().y, 1.0f - 4.5f, 1e-4f);
    EXPECT_NEAR(door.transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(door.transform().position().z, 7.0f, 1e-5f);
    // The normalized time is already past 1 here, so a state that looped or returned would move y
    // off its end value during this second.
    h.StepSeconds(1.0);
    EXPECT_NEAR(door.transform().position().y, 1.0f - 4.5f, 1e-4f) << "open for good";
}
} // namespace ft
