// The look: touch drags and mouse axes into body yaw and camera pitch, the pitch range, the
// schemes and inversion, and the touch stick moving the body.
#include "PlayerFixture.h"

#include "engine/core/Log.h"
#include "player/TouchControls.h"

#include <functional>

namespace ft
{
namespace
{
using T = InputEvent::Type;
// Start points for the fingers, one on each side of the screen's middle at x = 640: a touch here
// drives the look, and one at the point below drives the stick.
constexpr Vec2 onPanel{900.0f, 360.0f};
constexpr Vec2 onStick{300.0f, 360.0f};

/// Degrees above the horizon the camera looks.
float CameraElevation(const Camera& camera) { return glm::degrees(std::asin(camera.transform().forward().y)); }
} // namespace

TEST_F(PlayerTest, AHundredPixelDragTurnsTheBodyTwoHundredFiftyDegrees)
{
    Ground();
    TouchControls();
    Velmor& v = Player();
    Steps(2);
    EXPECT_EQ(h.log.Count(LogLevel::Info, "no touch controls"), 0);
    // The finger goes down and a frame passes before it moves, so the drag has a starting point to
    // be measured from.
    Finger(T::TouchDown, 0, onPanel);
    Steps(1);
    Finger(T::TouchMove, 0, onPanel + Vec2(100.0f, 0.0f));
    // The first of these steps takes in the 100 pixels; the others see a finger that is down but
    // still, which is why the input reads zero again below.
    Steps(3);
    // 100 px x 0.25 x sensitivity 10; past 180 the target wraps to -110 along with the view.
    EXPECT_NEAR(v.targetAngles.y, 250.0f - 360.0f, 1e-3f);
    EXPECT_NEAR(v.mouseXInput, 0.0f, 1e-6f) << "no movement in the last frame";
    Steps(25); // smoothing: 0.05 s smooth time
    // Directions are compared rather than angles, because 250 and -110 degrees are the same
    // heading.
    const Vec3 expected = math::FromEuler(Vec3(0, 250.0f, 0)) * math::forward;
    EXPECT_NEAR(glm::distance(v.transform().forward(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(CameraElevation(*v.playerCamera), 0.0f, 1e-3f) << "a level drag leaves the pitch alone";
}

TEST_F(PlayerTest, PitchFollowsTheMouseAndStopsAtHalfTheVerticalRange)
{
    struct Case
    {
        const char* name;
        float mouseY;
        float range;
        Velmor::MouseInversion inversion;
        float pitch;
    } const cases[] = {
        {"up, default range", 1000.0f, 170.0f, Velmor::MouseInversion::None, 85.0f},
        {"down, default range", -1000.0f, 170.0f, Velmor::MouseInversion::None, -85.0f},
        {"up, 90 degree range", 1000.0f, 90.0f, Velmor::MouseInversion::None, 45.0f},
        {"within the range", 2.0f, 170.0f, Velmor::MouseInversion::None, 20.0f},
        {"up with Y inverted", 1000.0f, 170.0f, Velmor::MouseInversion::Y, -85.0f},
        {"X inversion leaves the pitch", 2.0f, 170.0f, Velmor::MouseInversion::X, 20.0f},
    };
    Ground();
    Velmor& v = Player();
    Steps(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Snaps the view back to level and straight ahead, so that one player can serve all the
        // cases and each starts from zero.
        v.RotateCamera(Vec2(0.0f), true);
        v.verticalRotationRange = c.range;
        v.mouseInputInversion = c.inversion;
        // The axis is scaled by the sensitivity of 10: 2 gives 20 degrees, while 1000 asks for far
        // more than the range and is held at half of it, 85 for 170 and 45 for 90.
        Axis("Mouse Y", c.mouseY);
        // The axis is held for exactly one step. Each further step would add the same amount again
        // and turn the 20 degree cases into 40.
        Steps(1);
        ReleaseAxis("Mouse Y");
        Steps(1);
        EXPECT_NEAR(v.targetAngles.x, c.pitch, 1e-3f);
        // 0.6 s is twelve times the smooth time, so the camera has caught up with the target that
        // was checked just before.
        Steps(30);
        EXPECT_NEAR(CameraElevation(*v.playerCamera), c.pitch, 0.01f) << "positive pitch looks up";
        EXPECT_NEAR(glm::distance(v.transform().forward(), math::forward), 0.0f, 1e-4f) << "no yaw";
    }
}

TEST_F(PlayerTest, AnUpwardDragOnTheLookFieldPitchesUpUnlessYIsInverted)
{
    using I = Velmor::MouseInversion;
    struct Case
    {
        const char* name;
        I inversion;
        // Each pixel is worth 2.5 degrees, so 8 px give 20 degrees of yaw and 20 px give 50 of
        // pitch. Inversion flips only the sign of its own axis.
        float yaw, pitch; // from a drag 8 px right and 20 px up: x 0.25 x sensitivity 10
    } const cases[] = {
        {"plain", I::None, 20.0f, 50.0f},
        {"Y inverted", I::Y, 20.0f, -50.0f},
        {"X inverted", I::X, -20.0f, 50.0f},
        {"both inverted", I::Both, -20.0f, -50.0f},
    };
    Ground();
    TouchControls();
    Velmor& v = Player();
    Steps(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        v.RotateCamera(Vec2(0.0f), true);
        v.mouseInputInversion = c.inversion;
        Finger(T::TouchDown, 0, onPanel);
        Steps(1);
        Finger(T::TouchMove, 0, onPanel + Vec2(8.0f, 20.0f));
        Steps(1);
        // Lifted where it stopped, so the release adds no movement. The next case then puts a new
        // finger down at the start point, and that jump back must not count as a drag.
        Finger(T::TouchUp, 0, onPanel + Vec2(8.0f, 20.0f));
        Steps(30);
        EXPECT_NEAR(v.targetAngles.x, c.pitch, 1e-3f);
        EXPECT_NEAR(v.targetAngles.y, c.yaw, 1e-3f);
        EXPECT_NEAR(CameraElevation(*v.playerCamera), c.pitch, 0.01f) << "positive pitch looks up";
        const Vec3 expected = math::FromEuler(Vec3(0, c.yaw, 0)) * math::forward;
        EXPECT_NEAR(glm::distance(v.transform().forward(), expected), 0.0f, 1e-3f);
    }
}

TEST_F(PlayerTest, ConstrainedSchemesHoldThePitchLevelAndRetroTurnsWithTheHorizontalAxis)
{
    struct Case
    {
        const char* name;
        Velmor::CameraInputMode mode;
        const char* yawAxis;
        float yaw;
    } const cases[] = {
        {"traditional with constraints", Velmor::CameraInputMode::TraditionalWithConstraints, "Mouse X", 30.0f},
        {"retro", Velmor::CameraInputMode::Retro, "Horizontal", 10.0f},
    };
    Ground();
    Velmor& v = Player();
    v.playerCanMove = false; // the retro scheme's axis also strafes
    Steps(2);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Starts 40 degrees off level, so the check for zero shows that the scheme brings the
        // pitch back and does not merely leave it alone. The yaw of the previous case is cleared
        // as well.
        v.RotateCamera(Vec2(40.0f, 0.0f), true);
        v.cameraInputMethod = c.mode;
        // Would move the pitch by 30 degrees in an unconstrained scheme; here it must have no
        // effect.
        Axis("Mouse Y", 3.0f);
        Axis(c.yawAxis, c.yaw / 10.0f);
        Steps(1);
        ReleaseAxis("Mouse Y");
        ReleaseAxis(c.yawAxis);
        Steps(1);
        EXPECT_FLOAT_EQ(v.targetAngles.x, 0.0f) << "pitch target back to level";
        EXPECT_NEAR(v.targetAngles.y, c.yaw, 0.01f);
        Steps(30);
        EXPECT_NEAR(CameraElevation(*v.playerCamera), 0.0f, 0.01f);
    }
}

TEST_F(PlayerTest, LookIsIgnoredWhileTheControllerIsPaused)
{
    Ground();
    Velmor& v = Player();
    Steps(2);
    v.ControllerPause();
    Axis("Mouse X", 5.0f);
    Steps(5);
    EXPECT_FLOAT_EQ(v.targetAngles.y, 0.0f);
    // The same call pauses and resumes, so the calls have to come in pairs.
    v.ControllerPause();
    Steps(1);
    // One step at 5 x 10 gives 50 degrees. Had the five paused steps been saved up, the target
    // would be far past that.
    EXPECT_NEAR(v.targetAngles.y, 50.0f, 1e-3f);
}

TEST_F(PlayerTest, LookingWhileTimeStandsStillIsNotStoredUpForTheResume)
{
    struct Case
    {
        const char* name;
        // The touch case has to come first: the other one removes the touch controls from the
        // scene, and they are not put back.
        bool touch;
        std::function<void(PlayerTest&)> look, lookAgain;
        float yawAfterResume; // what the same input gives once time runs
    } const cases[] = {
        {"touch drag", true,
         [](PlayerTest& t) {
             t.Finger(T::TouchDown, 0, onPanel);
             t.Steps(1);
             // The finger stops 40 px out and stays down. The later move to 50 px is therefore
             // worth 10 px, or 25 degrees, where a stored drag would give 125.
             for (float x : {15.0f, 30.0f, 40.0f})
             {
                 t.Finger(T::TouchMove, 0, onPanel + Vec2(x, 12.0f));
                 t.Steps(1);
             }
         },
         [](PlayerTest& t) { t.Finger(T::TouchMove, 0, onPanel + Vec2(50.0f, 12.0f)); }, 25.0f},
        {"mouse", false,
         [](PlayerTest& t) {
             // Held for three steps with time stopped and then released, so any turn seen after
             // the resume could only come from stored input.
             t.Axis("Mouse X", 4.0f);
             t.Axis("Mouse Y", 2.0f);
             t.Steps(3);
             t.ReleaseAxis("Mouse X");
             t.ReleaseAxis("Mouse Y");
             t.Steps(1);
         },
         [](PlayerTest& t) { t.Axis("Mouse X", 1.0f); }, 10.0f},
    };
    Ground();
    TouchControls();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!c.touch)
            TouchControls::Remove(scene());
        Velmor& v = Player();
        Steps(2);
        h.engine.time.timeScale = 0.0f;
        c.look(*this);
        h.engine.time.timeScale = 1.0f;
        // Gives the smoothing time to act on anything left over, so a late swing would show as
        // well as a wrong target.
        Steps(15);
        EXPECT_EQ(v.targetAngles, Vec3(0.0f)) << "nothing stored up while paused";
        EXPECT_NEAR(glm::distance(v.transform().forward(), math::forward), 0.0f, 1e-4f) << "no swing on resume";
        EXPECT_NEAR(CameraElevation(*v.playerCamera), 0.0f, 1e-3f);
        c.lookAgain(*this); // the same input with time running does look
        Steps(1);
        EXPECT_NEAR(v.targetAngles.y, c.yawAfterResume, 1e-3f);
        // Switched off so that it no longer takes part when the next case creates its own player.
        v.gameObject().SetActive(false);
    }
}

TEST_F(PlayerTest, TheTouchStickWalksTheBodyWhileTheLookFingerTurnsIt)
{
    Ground(200.0f);
    TouchControls();
    Velmor& v = Player();
    Steps(2);
    Finger(T::TouchDown, 0, onStick);
    Steps(1);
    Finger(T::TouchMove, 0, onStick + Vec2(0.0f, 300.0f)); // past the handle's range: full forward
    Steps(10);
    EXPECT_NEAR(v.verticalInput, 1.0f, 1e-4f);
    EXPECT_NEAR(PlanarSpeedOver(v.transform(), 25), 3.2f, 0.01f);

    // A second finger with its own id, while finger 0 still holds the stick. Each one must keep to
    // its own control.
    Finger(T::TouchDown, 1, onPanel);
    Steps(1);
    Finger(T::TouchMove, 1, onPanel + Vec2(36.0f, 0.0f)); // 36 x 0.25 x 10 = 90 degrees right
    Steps(30);
    EXPECT_NEAR(v.targetAngles.y, 90.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(v.transform().forward(), math::right), 0.0f, 1e-3f);
    // Taken after the turn has settled, so the distance over the next 0.5 s, 3.2 x 0.5 = 1.6 m,
    // lies along the new heading alone.
    const Vec3 before = v.transform().position();
    Steps(25);
    const Vec3 d = v.transform().position() - before;
    EXPECT_NEAR(d.x, 3.2f * 0.5f, 0.01f) << "still walking forward, now along +x";
    EXPECT_NEAR(d.z, 0.0f, 0.01f);
}
} // namespace ft
