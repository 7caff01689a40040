// What the player sees and hears of the body: the overlay (crosshair, stamina meter), the
// field-of-view kick, the head bob and landing dip, the camera shake, and the sounds.
#include "PlayerFixture.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasScaler.h"

#include <algorithm>

namespace ft
{
namespace
{
// Used as a running total of sounds started since the player was created, so a later expected
// count includes the earlier ones: a landing sound gives 1 at spawn and 2 after a jump.
int Voices(const Velmor& v) { return v.GetComponent<AudioSource>()->voiceCount(); }

/// Pitch of a local rotation in degrees, -180..180.
float PitchOf(const Transform& t)
{
    // Euler angles are taken as 0 to 360, so a tilt of 10 degrees the other way reads 350 and has
    // to become -10. Without this a small tilt would swamp the largest dip a caller collects.
    const float x = t.localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}
} // namespace

TEST_F(PlayerTest, OverlayCanvasHoldsTheCrosshairAndAStaminaMeterThatFadesWithSprinting)
{
    Ground(400.0f);
    auto sprite = std::make_shared<Texture2D>(8, 8);
    // The callback fills in the settings before the first step runs, and that step is all the
    // overlay gets before it is looked up by name.
    Velmor& v = Player(Vec3(0.0f), [&](Velmor& p) {
        p.autoCrosshair = true;
        p.Crosshair = sprite;
    });
    Steps(1);
    GameObject& overlay = h.Find("AutoCrosshair");
    EXPECT_EQ(overlay.transform().parent(), &v.playerCamera->transform());
    ASSERT_NE(overlay.GetComponent<Canvas>(), nullptr);
    EXPECT_TRUE(overlay.GetComponent<Canvas>()->pixelPerfect);
    EXPECT_EQ(overlay.GetComponent<CanvasScaler>()->uiScaleMode, CanvasScaler::ScaleMode::ScaleWithScreenSize);

    auto& crosshair = *overlay.transform().Find("Crosshair")->gameObject().GetComponent<Image>();
    EXPECT_EQ(crosshair.sprite, sprite);
    EXPECT_EQ(crosshair.rectTransform().sizeDelta, Vec2(25.0f, 25.0f));
    // Works out the centre from the corner and size of the rectangle. (640, 360) is the middle of
    // a 1280 by 720 screen.
    const Rect onScreen = crosshair.rectTransform().ScreenRect();
    EXPECT_EQ(Vec2(onScreen.x + onScreen.width / 2, onScreen.y + onScreen.height / 2), Vec2(640.0f, 360.0f))
        << "centred on the screen";
    EXPECT_FALSE(crosshair.raycastTarget) << "touches pass through to the look field";

    // The meter is two nested images: a dark frame, and inside it the fill, which is scaled along
    // x. Both have the same size, so at scale 1 the fill covers the frame.
    auto& frame = *overlay.transform().Find("StaminaMeter")->gameObject().GetComponent<Image>();
    auto& fill = *overlay.transform().Find("StaminaMeter/Meter")->gameObject().GetComponent<Image>();
    const RectTransform& r = frame.rectTransform();
    // Both anchors sit on the same point, the middle of the bottom edge, so the meter does not
    // stretch with its parent and sizeDelta is its whole size.
    EXPECT_EQ(r.anchorMin, Vec2(0.5f, 0.0f));
    EXPECT_EQ(r.anchorMax, Vec2(0.5f, 0.0f));
    EXPECT_EQ(r.anchoredPosition, Vec2(0.0f, 15.0f));
    EXPECT_EQ(r.sizeDelta, Vec2(250.0f, 6.0f));
    EXPECT_EQ(fill.rectTransform().sizeDelta, Vec2(250.0f, 6.0f));
    EXPECT_EQ(frame.color, Color(0, 0, 0, 0)) << "invisible until sprinting";
    EXPECT_EQ(fill.color.a, 0.0f);

    Axis("Vertical", 1.0f);
    Key(KeyCode::LeftShift, true);
    Steps(100); // two seconds of sprint: 20 of 50 spent
    // Compared exactly, so within two seconds the fade must arrive at its end value and not just
    // come close to it.
    EXPECT_EQ(frame.color, Color(0, 0, 0, 0.5f)) << "faded in";
    EXPECT_EQ(fill.color, Color(1, 1, 1, 1));
    const float fraction = v.staminaInternal / v.staminaLevel;
    EXPECT_NEAR(fraction, 0.6f, 0.01f);
    // The looser tolerance lets the bar trail the value a little. Stamina falls by 10 of 50 each
    // second, a fraction of 0.2, so 0.03 allows about 0.15 s of lag.
    EXPECT_NEAR(fill.transform().localScale().x, fraction, 0.03f) << "the fill follows the stamina left";

    Key(KeyCode::LeftShift, false);
    // 250 steps of 0.02 s are 5 s. Winning back 20 at 5 per second takes 4 s, which leaves about a
    // second for the meter to notice the full bar and fade out.
    Steps(250); // refilled (20 at 5 per second) and then some
    EXPECT_FLOAT_EQ(v.staminaInternal, 50.0f);
    EXPECT_EQ(frame.color.a, 0.0f) << "faded out once full";
    EXPECT_EQ(fill.color.a, 0.0f);
    EXPECT_NEAR(fill.transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(PlayerTest, SprintingWidensTheViewByTwiceTheKickAndStoppingNarrowsItBack)
{
    Ground(400.0f);
    Velmor& v = Player();
    Camera& camera = *v.playerCamera;
    Axis("Vertical", 1.0f);
    Steps(20);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 60.0f) << "walking keeps the rest value";
    Key(KeyCode::LeftShift, true);
    // The widest value is kept for every step, because an overshoot that had settled again by the
    // end would not show in the final reading.
    float widest = 0.0f;
    // 200 steps are 4 s of sprint and cost 40 of the 50 stamina. A much longer loop would empty
    // the bar and end the sprint before the wide view is checked.
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        widest = std::max(widest, camera.fieldOfView);
    }
    EXPECT_NEAR(camera.fieldOfView, 65.0f, 0.05f);
    EXPECT_LE(widest, 65.0f + 1e-3f);
    Key(KeyCode::LeftShift, false);
    Steps(100);
    EXPECT_NEAR(camera.fieldOfView, 60.0f, 0.05f);
}

TEST_F(PlayerTest, WalkingBobsTheHeadAndStandingStillSettlesItAtTheTopOfTheCapsule)
{
    Ground(400.0f);
    Velmor& v = Player();
    Transform& head = *v.head;
    Steps(60);
    // The capsule is 2 high, so its top is 1 above the centre of the body. The same point is
    // checked again after the walk, which shows that the bob leaves no offset behind.
    EXPECT_NEAR(glm::distance(head.localPosition(), Vec3(0, 1.0f, 0)), 0.0f, 1e-3f)
        << "snapped to half the capsule height";
    Axis("Vertical", 1.0f);
    float side = 0.0f, roll = 0.0f;
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        // The head swings to both sides, so the size of the offset is what counts. The roll below
        // is first brought into -180 to 180 for the same reason.
        side = std::max(side, std::fabs(head.localPosition().x));
        const float z = head.localEulerAngles().z;
        roll = std::max(roll, std::fabs(z > 180.0f ? z - 360.0f : z));
    }
    // The lower bounds prove that there is a bob at all; the upper ones hold it to the configured
    // amplitude. Without the lower bounds a head that stayed still would pass.
    EXPECT_GT(side, 0.3f);
    EXPECT_LE(side, 0.5f + 1e-3f) << "headbobSideMovement / 10";
    EXPECT_GT(roll, 0.3f);
    EXPECT_LE(roll, 0.5f + 1e-3f) << "headbobSwayAngle / 10";
    ReleaseAxis("Vertical");
    Steps(100);
    EXPECT_NEAR(glm::distance(head.localPosition(), Vec3(0, 1.0f, 0)), 0.0f, 1e-3f);
}

TEST_F(PlayerTest, LandingDipsTheHeadByAtMostFivePointFiveTimesTheIntensityTimesThreeTenths)
{
    Ground();
    Velmor& v = Player(Vec3(0, 2.0f, 0));
    float dip = 0.0f;
    // A fall of 2 m takes about 0.64 s, some 32 steps. The rest of the 3 s lets the spring swing
    // out, so the same loop serves both the peak and the check for rest.
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        dip = std::max(dip, std::fabs(PitchOf(*v.head)));
    }
    EXPECT_GT(dip, 1.0f) << "a two metre drop is felt";
    // 0.3 x 3 x 5.5 is 4.95 degrees, the largest dip allowed however hard the landing is.
    EXPECT_LE(dip, 0.3f * 3.0f * 5.5f + 1e-3f);
    EXPECT_NEAR(PitchOf(*v.head), 0.0f, 1e-3f) << "the spring comes to rest";
}

TEST_F(PlayerTest, CameraShakeOffsetsOnlyTowardNegativeXAndYAndEndsAtRest)
{
    Ground();
    Velmor& v = Player();
    Transform& camera = v.playerCamera->transform();
    // Deliberately not the origin: a shake that put the camera back to zero instead of its
    // remembered position would fail the last check. It has to be set before the first steps, when
    // it is remembered.
    const Vec3 rest(0, 0.1f, 0);
    camera.SetLocalPosition(rest);
    Steps(2); // the rest position is taken on start
    struct Case
    {
        const char* name;
        bool enabled;
        Vec3 knock; // where the camera is when the shake starts
    } const cases[] = {{"shake enabled", true, Vec3(0.0f)}, {"shake disabled: only puts it back", false, Vec3(0.2f, 0, 0)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        v.enableCameraShake = c.enabled;
        camera.SetLocalPosition(rest + c.knock);
        // Each round waits a moment of real time and then a frame, but counts one frame's time.
        v.StartRoutine(v.CameraShake(0.2f, 0.05f));
        int offRest = 0;
        for (int i = 0; i < 60; ++i)
        {
            // Checked before the step, so the first pass sees what the routine did as soon as it
            // was started. In the disabled case the camera begins 0.2 off and must already be back
            // by then.
            const Vec3 offset = camera.localPosition() - rest;
            EXPECT_TRUE(offset.x == 0.0f || offset.x == -0.05f) << offset.x;
            // The exact comparison works because 0.1f is exactly twice 0.05f, so taking the rest
            // height off again loses nothing. Other values for the rest height or the shake may
            // need a tolerance.
            EXPECT_TRUE(offset.y == 0.0f || offset.y == -0.05f) << offset.y;
            EXPECT_FLOAT_EQ(offset.z, 0.0f);
            // Counts the frames in which the camera was displaced: at least one is needed when the
            // shake is enabled, none when it is disabled.
            offRest += glm::length(offset) > 0.0f ? 1 : 0;
            Steps(1);
        }
        EXPECT_EQ(offRest > 0, c.enabled);
        EXPECT_EQ(camera.localPosition(), rest) << "back at rest";
    }
}

TEST_F(PlayerTest, StaticFootstepsFollowDistanceWalkedAndJumpAndLandingHaveTheirOwnSounds)
{
    Ground(400.0f);
    struct Case
    {
        const char* name;
        bool land, jump, steps;
        // The footstep figure comes from 3 s x 1.09 cycles x 2 steps, about 6.5, of which 6 are
        // complete. The jump adds nothing to it, as that case has no jump or landing clip.
        int atSpawn, afterWalk, afterJump;
    } const cases[] = {
        // Grounded from creation with no ground before: the first step counts as a landing.
        {"landing sound only", true, false, false, 1, 1, 2},
        {"jump sound only", false, true, false, 0, 0, 1},
        {"footsteps only (3 s of walking: about 1.09 bob cycles a second, a step each half)", false, false, true,
         0, 6, 6},
        {"no sounds set", false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Velmor& v = Player(Vec3(0.0f), [&](Velmor& p) {
            if (c.land)
                p.landSound = ClipRef("land");
            if (c.jump)
                p.jumpSound = ClipRef("jump");
            if (c.steps)
                p.footStepSounds = {ClipRef("step1"), ClipRef("step2")};
        });
        Steps(10);
        EXPECT_EQ(Voices(v), c.atSpawn);
        Steps(50);
        EXPECT_EQ(Voices(v), c.atSpawn) << "standing still makes no footsteps";
        Axis("Vertical", 1.0f);
        Steps(150);
        ReleaseAxis("Vertical");
        Steps(10);
        EXPECT_EQ(Voices(v), c.afterWalk);
        // The key is down for a single step, so there is one jump. At 5 m/s the flight lasts about
        // 1.02 s, or 51 steps, and the 80 steps below include the landing.
        Key(KeyCode::Space, true);
        Steps(1);
        Key(KeyCode::Space, false);
        Steps(80); // up and down again, standing still
        EXPECT_EQ(Voices(v), c.afterJump);
        // The ground is shared by the cases but the player is not: each case needs a voice count
        // that starts from zero and its own set of clips.
        scene().DestroyImmediate(&v.gameObject());
    }
}

TEST_F(PlayerTest, DynamicFootstepsPickTheClipSetOfTheSurfaceUnderfoot)
{
    const AssetRef<AudioClip> rockStep = ClipRef("rock"), grassStep = ClipRef("grass"), plainStep = ClipRef("plain");
    AssetRef<PhysicsMaterial> rock{"", PhysicsMaterial::Create("Rock", 0.6f, 0.6f)};
    // Has the same friction values as the rock, so only its absence from the list can lead to the
    // plain clip.
    AssetRef<PhysicsMaterial> unknown{"", PhysicsMaterial::Create("Unknown", 0.6f, 0.6f)};
    auto grassLook = std::make_shared<Material>();
    struct Case
    {
        const char* name;
        Velmor::DynamicFootStep::SurfaceMatchMode mode;
        const AssetRef<PhysicsMaterial>* groundPhysics;
        // The grass case keeps rock as the physics material, so the two sources disagree and only
        // the match mode can decide between them.
        bool grassRenderer;
        const AssetRef<AudioClip>* expected;
    } const cases[] = {
        {"physics material listed as rock", Velmor::DynamicFootStep::SurfaceMatchMode::physicMaterial, &rock, false,
         &rockStep},
        {"physics material not listed", Velmor::DynamicFootStep::SurfaceMatchMode::physicMaterial, &unknown, false,
         &plainStep},
        {"render material listed as grass", Velmor::DynamicFootStep::SurfaceMatchMode::Material, &rock, true,
         &grassStep},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& ground = Ground(400.0f);
        ground.GetComponent<BoxCollider>()->SetSharedMaterial(c.groundPhysics->asset);
        if (c.grassRenderer)
            ground.AddComponent<MeshRenderer>().SetSharedMaterial(grassLook);
        Velmor& v = Player(Vec3(0.0f), [&](Velmor& p) {
            p.fsmode = Velmor::FootstepMode::Dynamic;
            p.footStepSounds = {plainStep};
            p.dynamicFootstep.materialMode = c.mode;
            p.dynamicFootstep.rockAndConcretePhysMat = {rock};
            p.dynamicFootstep.rockAndConcreteClipSet = {rockStep};
            p.dynamicFootstep.grassMat = {grassLook};
            p.dynamicFootstep.grassClipSet = {grassStep};
        });
        Axis("Vertical", 1.0f);
        Steps(100);
        // An assertion, because the next line reads element 0 and must not run on an empty set.
        ASSERT_EQ(v.dynamicFootstep.currentClipSet.size(), 1u);
        EXPECT_EQ(v.dynamicFootstep.currentClipSet[0].get(), c.expected->get());
        // Two seconds at about 1.09 cycles and two steps a cycle give roughly four footfalls, so
        // three is a lower bound with room to spare.
        EXPECT_GE(Voices(v), 3) << "the landing and the steps played";
        ReleaseAxis("Vertical");
        Steps(1);
        // The ground goes too, since each case builds its own with another material and a leftover
        // one would lie in the same place.
        scene().DestroyImmediate(&ground);
        scene().DestroyImmediate(&v.gameObject());
    }
}

TEST_F(PlayerTest, DynamicFootstepsWithNothingBelowKeepEveryClipOfTheList)
{
    // Ground the downward ray does not see: the plain footstep list is used and reshuffled.
    GameObject& ground = Ground(400.0f);
    // The layer hides the ground from the ray but the body still stands on it, so footsteps go on
    // with no surface found.
    ground.SetLayer(Layers::IgnoreRaycastLayer);
    const std::vector<AssetRef<AudioClip>> clips = {ClipRef("a"), ClipRef("b"), ClipRef("c")};
    Velmor& v = Player(Vec3(0.0f), [&](Velmor& p) {
        p.fsmode = Velmor::FootstepMode::Dynamic;
        p.footStepSounds = clips;
    });
    Axis("Vertical", 1.0f);
    // Ten seconds make about 21 footfalls with only three clips, so the list is reordered many
    // times and a faulty swap would have every chance to show.
    Steps(500);
    EXPECT_GE(Voices(v), 15);
    std::vector<const AudioClip*> before, after;
    for (const auto& c : clips)
        before.push_back(c.get());
    for (const auto& c : v.footStepSounds)
        after.push_back(c.get());
    // Sorting both lists by address takes the order out of the comparison. A shuffle that lost a
    // clip, say a, a, c in place of a, b, c, would still differ.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "reordered, never overwritten";
    EXPECT_EQ(v.dynamicFootstep.currentClipSet.size(), 3u);
}
} // namespace ft
