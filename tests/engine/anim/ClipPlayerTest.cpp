/*
 * Plays clips by name through a ClipPlayer in a harness scene and checks the transform or material
 * after a given time. A clip that has been added gets a ClipState holding its time, speed, weight
 * and wrap mode. Play and CrossFade choose which states run, and stepping the scene writes the
 * blended result to the object itself or to the child named by a track's path. Time carries over
 * between the checks of a test, so its steps cannot be reordered freely.
 */
#include "AnimTestClips.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
struct ClipPlayerTest : ::testing::Test
{
    SceneHarness h;

    ClipPlayer& Player(const char* objectName = "Thing")
    {
        auto& p = h.Create(objectName).AddComponent<ClipPlayer>();
        // With automatic play off, a clip starts when the test calls Play or CrossFade and at no
        // earlier frame.
        p.playAutomatically = false;
        return p;
    }
};
} // namespace

TEST_F(ClipPlayerTest, ReachesTheLastKeyThenClampsOrLoopsByWrapMode)
{
    // The clip goes from 0 to 10 in one second, so x is ten times the wrapped time. At double
    // speed 1.125 s makes 2.25 passes and x = 2.5; ping-pong at 1.25 is on its way back at 0.75,
    // so x = 7.5. Once keeps x at 10 but has its time reset to 0, whereas ClampForever goes on
    // playing and counts to 1.5.
    struct Case
    {
        const char* name;
        WrapMode mode;
        float speed;
        double seconds;
        float x;
        bool playing;
        float normalizedTime;
    } const cases[] = {
        {"once: holds the last key and stops", WrapMode::Once, 1.0f, 1.5, 10.0f, false, 0.0f},
        {"once, just before the end", WrapMode::Once, 1.0f, 0.75, 7.5f, true, 0.75f},
        {"loop: starts over", WrapMode::Loop, 1.0f, 1.25, 2.5f, true, 1.25f},
        {"loop at double speed", WrapMode::Loop, 2.0f, 1.125, 2.5f, true, 2.25f},
        {"ping-pong: comes back", WrapMode::PingPong, 1.0f, 1.25, 7.5f, true, 1.25f},
        {"ping-pong: out again", WrapMode::PingPong, 1.0f, 2.25, 2.5f, true, 2.25f},
        {"clamp forever: holds and plays on", WrapMode::ClampForever, 1.0f, 1.5, 10.0f, true, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case adds another object to the same scene. Players from earlier cases are still
        // there, but they move their own transforms.
        ClipPlayer& p = Player();
        p.AddClip(SlideX("slide", 0.0f, 10.0f, 1.0f));
        ClipState* s = p.GetState("slide");
        ASSERT_TRUE(s);
        s->wrapMode = c.mode;
        s->speed = c.speed;
        ASSERT_TRUE(p.Play("slide"));
        h.StepSeconds(c.seconds);
        EXPECT_NEAR(p.transform().localPosition().x, c.x, 1e-4f);
        EXPECT_EQ(p.IsPlaying("slide"), c.playing);
        EXPECT_EQ(p.isPlaying(), c.playing);
        EXPECT_NEAR(s->normalizedTime(), c.normalizedTime, 1e-5f);
        // The state's length stays that of the clip even at double speed; speed shows up in the
        // normalized time instead.
        EXPECT_FLOAT_EQ(s->length(), 1.0f);
    }
}

TEST_F(ClipPlayerTest, WrapModeFallsBackFromStateToPlayerToClip)
{
    ClipPlayer& p = Player();
    auto clip = SlideX("slide", 0.0f, 10.0f, 1.0f);
    clip->wrapMode = WrapMode::Loop;
    p.AddClip(clip);
    p.Play("slide");
    h.StepSeconds(1.25);
    EXPECT_NEAR(p.transform().localPosition().x, 2.5f, 1e-4f) << "the clip's own mode";

    p.wrapMode = WrapMode::ClampForever;
    // Changing the mode does not rewind: the time is now 1.5, which clamps to the last key.
    // Another 0.25 s makes 1.75, which ping-pong maps to 0.25 and x = 2.5.
    h.StepSeconds(0.25);
    EXPECT_NEAR(p.transform().localPosition().x, 10.0f, 1e-4f) << "the player's mode wins over the clip's";

    p.GetState("slide")->wrapMode = WrapMode::PingPong;
    h.StepSeconds(0.25);
    EXPECT_NEAR(p.transform().localPosition().x, 2.5f, 1e-4f) << "the state's mode wins over both";
}

TEST_F(ClipPlayerTest, CrossFadeBlendsThenLeavesOnlyTheNewClip)
{
    ClipPlayer& p = Player();
    // Both clips hold one value throughout, so x shows the blend weights directly: equal weights
    // of -10 and 10 give 0.
    p.AddClip(SlideX("left", -10.0f, -10.0f, 1.0f));
    p.AddClip(SlideX("right", 10.0f, 10.0f, 1.0f));
    p.Play("left");
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(p.transform().localPosition().x, -10.0f);

    p.CrossFade("right", 0.5f);
    h.StepSeconds(0.25);
    EXPECT_NEAR(p.transform().localPosition().x, 0.0f, 1e-4f);
    EXPECT_TRUE(p.IsPlaying("left"));
    EXPECT_TRUE(p.IsPlaying("right"));
    EXPECT_NEAR(p.GetState("right")->weight, 0.5f, 1e-5f);

    h.StepSeconds(0.25);
    EXPECT_NEAR(p.transform().localPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(p.IsPlaying("left"));
    EXPECT_TRUE(p.IsPlaying("right"));
    EXPECT_EQ(p.GetState("left")->time, 0.0f) << "a clip faded out is rewound";

    // Without a length, the player's default one: 0.3 s.
    p.CrossFade("left");
    // Ten frames of 1/64 s. The 0.3 s fade is still running after 0.15625 s and over after 0.3125
    // s, so the two steps bracket the default length.
    h.StepSeconds(0.15625);
    EXPECT_TRUE(p.IsPlaying("right"));
    h.StepSeconds(0.15625);
    EXPECT_FALSE(p.IsPlaying("right"));
    EXPECT_NEAR(p.transform().localPosition().x, -10.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, AnimatesChildrenRotationScaleAndRelativeOffsets)
{
    ClipPlayer& p = Player("Robot");
    // Arm is created before AddClip, because AddClip looks up the track paths at once, relative to
    // the player's object, and warns when one leads nowhere.
    GameObject& arm = h.Create("Arm", &p.transform());
    arm.transform().SetLocalPosition({5, 0, 0});
    arm.transform().SetLocalEulerAngles({0, 30, 0});
    auto wave = ClipFromJson({{"name", "wave"},
                              {"relative", true},
                              {"tracks",
                               {{{"path", "Arm"}, {"property", "localEulerAngles.y"}, {"interpolation", "Linear"}, {"keys", {{0, 0}, {1, 90}}}},
                                {{"path", "Arm"}, {"property", "localPosition.y"}, {"interpolation", "Linear"}, {"keys", {{0, 0}, {1, 2}}}},
                                {{"path", "Arm"}, {"property", "localScale.x"}, {"interpolation", "Linear"}, {"keys", {{0, 1}, {1, 3}}}}}}});
    p.AddClip(wave);
    p.Play("wave");
    h.StepSeconds(0.5);
    const Transform& t = arm.transform();
    EXPECT_NEAR(t.localEulerAngles().y, 75.0f, 1e-3f) << "30 where it stood, plus 45";
    EXPECT_NEAR(t.localPosition().x, 5.0f, 1e-5f) << "an axis no track names is left alone";
    EXPECT_NEAR(t.localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t.localScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(p.transform().localPosition(), Vec3(0.0f)) << "the root has no tracks";

    // An absolute clip on one Euler axis keeps the others as they are.
    p.transform().SetLocalEulerAngles({0, 40, 0});
    // A single key makes a constant curve: x is 20 at whatever time it is sampled.
    p.AddClip(ClipFromJson({{"name", "nod"}, {"tracks", {{{"property", "localEulerAngles.x"}, {"keys", {{0, 20}}}}}}}));
    p.Play("nod");
    h.StepFrames(1);
    EXPECT_NEAR(p.transform().localEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(p.transform().localEulerAngles().y, 40.0f, 1e-3f);
}

TEST_F(ClipPlayerTest, AnimatesTheObjectsOwnMaterialColour)
{
    ClipPlayer& p = Player("Lamp");
    auto& lamp = p.gameObject().AddComponent<MeshRenderer>();
    auto& other = h.Create("OtherLamp").AddComponent<MeshRenderer>();
    // Both renderers hold the same Material, so writing the animated colour into it would tint the
    // other lamp as well. The lamp's sharedMaterial() is read after the step, when it already
    // returns the lamp's own copy.
    auto shared = std::make_shared<Material>();
    lamp.SetSharedMaterial(shared);
    other.SetSharedMaterial(shared);
    p.AddClip(ClipFromJson({{"name", "glow"},
                            {"tracks",
                             {{{"property", "material.color.r"}, {"interpolation", "Linear"}, {"keys", {{0, 0}, {1, 1}}}},
                              {{"property", "material.color.g"}, {"keys", {{0, 0.25}}}}}}}));
    p.Play("glow");
    h.StepSeconds(0.5);
    const Color c = lamp.sharedMaterial()->color();
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.g, 0.25f, 1e-5f);
    EXPECT_EQ(c.b, 1.0f) << "channels without a track keep their value";
    EXPECT_EQ(other.sharedMaterial()->color(), Color::White()) << "the lamp got its own copy of the material";
}

TEST_F(ClipPlayerTest, CullingBasedOnRenderersSkipsThePoseButKeepsTime)
{
    // No camera sees anything here, so the renderer is off screen.
    ClipPlayer& p = Player("Agent");
    p.gameObject().AddComponent<MeshRenderer>();
    p.AddClip(SlideX("walk", 0.0f, 10.0f, 1.0f));
    p.cullingMode = ClipPlayer::CullingMode::BasedOnRenderers;
    p.GetState("walk")->wrapMode = WrapMode::Loop;
    p.Play("walk");
    h.StepSeconds(0.5);
    EXPECT_EQ(p.transform().localPosition().x, 0.0f);
    EXPECT_NEAR(p.GetState("walk")->normalizedTime(), 0.5f, 1e-5f);

    p.cullingMode = ClipPlayer::CullingMode::AlwaysAnimate;
    // Time kept running while the pose was skipped: 0.5 + 0.25 gives x = 7.5. Had it stood still
    // off screen, x would be 2.5 here.
    h.StepSeconds(0.25);
    EXPECT_NEAR(p.transform().localPosition().x, 7.5f, 1e-4f);
}

TEST_F(ClipPlayerTest, PlaysItsClipAutomaticallyAndWarnsOfMissingOnes)
{
    GameObject& o = h.Create("Fan");
    // Adding the component to an inactive object lets the clip be set before activation, so it is
    // in place when automatic play begins. playAutomatically keeps its default here, unlike in
    // Player().
    o.SetActive(false);
    auto& p = o.AddComponent<ClipPlayer>();
    p.clip.asset = SlideX("spin", 0.0f, 4.0f, 1.0f);
    o.SetActive(true);
    h.StepSeconds(0.25);
    EXPECT_TRUE(p.IsPlaying("spin"));
    EXPECT_NEAR(o.transform().localPosition().x, 1.0f, 1e-5f);

    EXPECT_FALSE(p.Play("fly"));
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "ClipPlayer on 'Fan': Play found no clip named 'fly'"));
    EXPECT_TRUE(p.IsPlaying("spin")) << "a failed Play leaves the player as it was";

    // The warning is expected straight from AddClip, with no Play and no frame in between.
    p.AddClip(ClipFromJson({{"name", "lost"}, {"tracks", {{{"path", "Blade"}, {"property", "localScale.y"}, {"keys", {{0, 2}}}}}}}));
    EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "animates 'Blade', which is not below 'Fan'"));
}
} // namespace ft
