// The demo's phone buttons as a thumb uses them: taps of one, two and four frames at 60 fps on the
// spots the buttons sit at, whatever the phase of the 50 Hz physics steps, and the keyboard's
// Escape and P, which quit and pause.
#include "ai/core/Novras.h"
#include "app/TouchKeyButton.h"
#include "engine/input/Input.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "harness/SceneHarness.h"
#include "pause/PauseManager.h"
#include "player/Velmor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace ft
{
namespace
{
using T = InputEvent::Type;
// Centres of the buttons on a 1280 x 720 screen (the canvas's reference size), bottom-left origin.
constexpr Vec2 jumpSpot{1190.0f, 90.0f};
constexpr Vec2 sprintSpot{1050.0f, 90.0f};
constexpr Vec2 crouchSpot{1190.0f, 230.0f};
constexpr Vec2 pauseSpot{1210.0f, 650.0f};
constexpr Vec2 stickSpot{300.0f, 300.0f};

struct DemoButtonsTest : ::testing::Test
{
    SceneHarness h;
    Velmor* player = nullptr;

    DemoButtonsTest()
    {
        h.frameDt = 1.0 / 60.0;
        Screen::SetSize(1280, 720);
        std::vector<LoadProblem> problems;
        const bool loaded = LevelLoader::Load(h.engine, "levels/demo.json", problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        if (!loaded)
            throw std::runtime_error("the demo did not load");
        // The guards would come for a player standing about; the buttons are the subject here.
        for (Novras* agent : h.scene().FindObjectsOfType<Novras>())
            agent->gameObject().SetActive(false);
        Step(60); // settle on the ground
        GameObject* body = h.scene().FindWithTag("Player");
        player = body ? body->GetComponent<Velmor>() : nullptr;
        if (!player)
            throw std::runtime_error("no player in the demo");
    }
    ~DemoButtonsTest() override
    {
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
        Layers::ResetToDefaults();
    }

    /// Frames stepped since the level loaded.
    int frame = 0;
    void Step(int n = 1)
    {
        h.StepFrames(n);
        frame += n;
    }
    /// Steps to the next frame whose place in the 6-frame cycle (6 frames of 1/60 s hold 5 steps
    /// of 1/50 s, so one frame in six has no step) is `phase`.
    void StepToPhase(int phase) { Step(((phase - frame) % 6 + 6) % 6); }

    Input& input() { return Input::Get(h.engine); }
    void Finger(T type, int finger, Vec2 at) { input().Queue(InputEvent::Finger(type, finger, at)); }
    /// A finger resting `frames` frames on `spot`; `watch` runs after every frame from the press on.
    void Tap(Vec2 spot, int frames, const std::function<void()>& watch, int after)
    {
        Finger(T::TouchDown, 1, spot);
        for (int i = 0; i < frames + after; ++i)
        {
            if (i == frames)
                Finger(T::TouchUp, 1, spot);
            Step();
            watch();
        }
    }
};
} // namespace

TEST_F(DemoButtonsTest, ShortTapsOnEveryButtonTakeEffectWhateverThePhysicsPhase)
{
    RigidBody& body = *player->fps_Rigidbody;
    CapsuleCollider& capsule = *player->gameObject().GetComponent<CapsuleCollider>();
    const float standing = capsule.height;
    float rise = 0.0f, lowest = standing, fastest = 0.0f;
    bool crouched = false;
    const std::function<void()> watch = [&] {
        rise = std::max(rise, body.velocity().y);
        lowest = std::min(lowest, capsule.height);
        crouched |= player->isCrouching;
        fastest = std::max(fastest, player->speed);
    };
    struct Case
    {
        const char* button;
        Vec2 spot;
        int settle; // frames for the effect to show and wear off
        std::function<void()> before;
        std::function<void(int tap)> check;
    } const cases[] = {
        {"jump", jumpSpot, 80, [&] { rise = 0.0f; },
         [&](int) { EXPECT_GT(rise, 0.8f * player->jumpPower) << "took off"; }},
        {"crouch", crouchSpot, 40, [&] { crouched = false, lowest = standing; },
         [&](int) {
             EXPECT_TRUE(crouched);
             EXPECT_LT(lowest, standing - 0.05f) << "a physics step crouched the body";
         }},
        {"sprint", sprintSpot, 12, [&] { fastest = 0.0f; },
         [&](int) { EXPECT_FLOAT_EQ(fastest, player->sprintSpeed) << "a step ran at sprint speed"; }},
        {"pause", pauseSpot, 10, [] {},
         [&](int tap) {
             // Every tap toggles, so the key was let go in between.
             EXPECT_EQ(PauseManager::IsPaused(), tap % 2 == 0);
             EXPECT_EQ(player->controllerPauseState, tap % 2 == 0) << "the demo tells the player";
         }},
    };
    for (const Case& c : cases)
    {
        const bool sprinting = std::string(c.button) == "sprint";
        if (sprinting) // sprinting needs the body moving: push the stick fully forward
        {
            Finger(T::TouchDown, 0, stickSpot);
            Step(1);
            Finger(T::TouchMove, 0, stickSpot + Vec2(0.0f, 300.0f));
            Step(20);
        }
        int tap = 0;
        for (int frames : {1, 2, 4})
            for (int phase = 0; phase < 6; ++phase, ++tap)
            {
                SCOPED_TRACE(std::string(c.button) + ", " + std::to_string(frames) + " frame(s), phase " +
                             std::to_string(phase));
                StepToPhase(phase);
                c.before();
                Tap(c.spot, frames, watch, c.settle);
                c.check(tap);
            }
        if (sprinting)
        {
            Finger(T::TouchUp, 0, stickSpot + Vec2(0.0f, 300.0f));
            Step(30);
        }
    }
}

TEST_F(DemoButtonsTest, EscapeQuitsWithoutPausingAndPPausesWithoutQuitting)
{
    auto press = [&](KeyCode key) {
        input().Queue(InputEvent::Key(key, true));
        h.StepFrames(1);
        input().Queue(InputEvent::Key(key, false));
        h.StepFrames(2);
    };
    press(KeyCode::P);
    EXPECT_TRUE(PauseManager::IsPaused());
    EXPECT_EQ(h.engine.time.timeScale, 0.0f);
    EXPECT_FALSE(h.engine.QuitRequested());
    press(KeyCode::P);
    EXPECT_FALSE(PauseManager::IsPaused());

    press(KeyCode::Escape);
    EXPECT_TRUE(h.engine.QuitRequested()) << "the phone's back key leaves the game";
    EXPECT_FALSE(PauseManager::IsPaused()) << "and does not pause it on the way";
}

TEST_F(DemoButtonsTest, EachButtonShowsItsFaceAndLooksPressedWhileHeld)
{
    struct Case
    {
        const char* name;
        Vec2 spot;
    } const cases[] = {
        {"JumpButton", jumpSpot},
        {"SprintButton", sprintSpot},
        {"CrouchButton", crouchSpot},
        {"PauseButton", pauseSpot},
    };
    std::vector<const Texture*> faces;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image& image = *h.Find(std::string("TouchControls/") + c.name).GetComponent<Image>();
        ASSERT_TRUE(image.sprite) << "the button shows what it does";
        faces.push_back(image.sprite.get());
        const Color idle = image.drawColor();
        Finger(T::TouchDown, 1, c.spot);
        h.StepFrames(3);
        const Color held = image.drawColor();
        EXPECT_LT(held.r + held.g + held.b, 0.8f * (idle.r + idle.g + idle.b)) << "darker while held";
        Finger(T::TouchUp, 1, c.spot);
        h.StepFrames(3);
        EXPECT_EQ(image.drawColor(), idle);
    }
    std::sort(faces.begin(), faces.end());
    EXPECT_EQ(std::unique(faces.begin(), faces.end()), faces.end()) << "no two buttons share a face";
}
} // namespace ft

namespace ft
{
// The stick held back from the start walks the player onto the south edge of the ground: the level's
// unseen wall stops it there, where the player would otherwise walk off and fall for ever.
TEST_F(DemoButtonsTest, TheEdgeOfTheGroundHoldsThePlayerIn)
{
    Transform& body = player->transform();
    ASSERT_LT(body.position().z, -40.0f) << "the test expects the start near the south edge";
    Finger(T::TouchDown, 2, stickSpot);
    Step();
    Finger(T::TouchMove, 2, stickSpot - Vec2(0.0f, 120.0f));
    float lowest = body.position().y, southmost = body.position().z;
    for (int i = 0; i < 900; ++i)
    {
        Step();
        lowest = std::min(lowest, body.position().y);
        southmost = std::min(southmost, body.position().z);
    }
    Finger(T::TouchUp, 2, stickSpot - Vec2(0.0f, 120.0f));
    EXPECT_LT(southmost, -60.0f) << "the walk reached the edge";
    EXPECT_GT(southmost, -62.0f) << "and stopped at it";
    EXPECT_GT(lowest, 0.5f) << "on the ground all the way";
}
} // namespace ft
