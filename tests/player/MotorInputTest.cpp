// The character motor's input controllers and the mouse looks: input shaping, body- and
// camera-relative directions, turning toward travel, look limits, and the phone's touch controls.
#include "MotorFixture.h"

#include "player/ClampedMouseLook.h"
#include "player/EnableMouseLook.h"
#include "player/FPSInputController.h"
#include "player/MouseLook.h"
#include "player/PlatformInputController.h"

namespace ft
{
namespace
{
// Adds a tagged main camera and a pitch reader to the motor scene. The tests queue axis values,
// step frames, then compare the motor's inputMoveDirection or a look's angles with hand-worked
// numbers. A queued axis value holds over later frames until another is queued.
struct MotorInputTest : MotorTest
{
    /// A main camera at `euler` (degrees).
    Camera& MainCamera(const Vec3& position, const Vec3& euler)
    {
        GameObject& o = h.Create("Camera");
        o.tag = "MainCamera";
        o.transform().SetPositionAndRotation(position, math::FromEuler(euler));
        return o.AddComponent<Camera>();
    }
    // DeltaAngle folds the 0 to 360 Euler angle into a signed one, and the minus makes looking up
    // positive: an x rotation of 330 reads as -30 and comes back as a pitch of 30.
    static float Pitch(const Transform& t) { return -math::DeltaAngle(0.0f, t.localEulerAngles().x); }
};

// The expected vectors come from squaring the stick's length, capped at 1, and then turning the
// result by the body's yaw. At yaw 90 the body's forward is +x and its right is -z, so 0.2 to the
// left becomes 0.04 along +z.
TEST_F(MotorInputTest, FPSInputIsShapedAndTurnedByTheBodysFacing)
{
    Ground();
    CharacterMotor& m = Body(Vec3(0.0f));
    m.gameObject().AddComponent<FPSInputController>();
    m.transform().SetRotation(math::FromEuler(Vec3(0, 90, 0))); // facing +x
    struct Case
    {
        const char* name;
        float horizontal, vertical;
        Vec3 world;
    } const cases[] = {
        {"half stick forward: a quarter of full speed", 0.0f, 0.5f, {0.25f, 0, 0}},
        {"full diagonal keys: capped to length 1", 1.0f, 1.0f, {0.7071f, 0, -0.7071f}},
        {"small sideways", -0.2f, 0.0f, {0, 0, 0.04f}},
        {"none", 0.0f, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Axis("Horizontal", c.horizontal);
        Axis("Vertical", c.vertical);
        Steps(1);
        EXPECT_NEAR(m.inputMoveDirection.x, c.world.x, 1e-3f);
        EXPECT_NEAR(m.inputMoveDirection.y, c.world.y, 1e-3f);
        EXPECT_NEAR(m.inputMoveDirection.z, c.world.z, 1e-3f);
    }
    EXPECT_FALSE(m.inputJump);
    Key(KeyCode::Space, true);
    Steps(1);
    EXPECT_TRUE(m.inputJump);
    Key(KeyCode::Space, false);
    Steps(1);
    EXPECT_FALSE(m.inputJump);
    // The key was down for one frame, and the recorder beside the motor must have heard exactly
    // one jump from it.
    EXPECT_EQ(Heard(m).Count("OnJump"), 1);
}

// The camera looks 30 degrees down, yet full stick must still give length 1 along the ground.
// Merely dropping the y part of the camera's forward would leave cos 30, about 0.866, and fail the
// x check.
TEST_F(MotorInputTest, PlatformInputIsCameraRelativeOnTheGround)
{
    Ground();
    CharacterMotor& m = Body(Vec3(0.0f));
    auto& controller = m.gameObject().AddComponent<PlatformInputController>();
    // Turning is switched off so that the last check can show the body still facing +z after
    // walking along both +x and -z.
    controller.autoRotate = false;
    // Looking along +x and 30 degrees down at the body: up on the stick walks along +x.
    MainCamera(Vec3(-6, 4, 0), Vec3(30, 90, 0));
    Axis("Vertical", 1.0f);
    Steps(1);
    EXPECT_NEAR(m.inputMoveDirection.x, 1.0f, 1e-3f);
    EXPECT_NEAR(m.inputMoveDirection.y, 0.0f, 1e-3f);
    EXPECT_NEAR(m.inputMoveDirection.z, 0.0f, 1e-3f);
    Axis("Vertical", 0.0f);
    Axis("Horizontal", 0.5f); // right on the screen: -z for this camera, a quarter of full speed
    Steps(1);
    EXPECT_NEAR(m.inputMoveDirection.z, -0.25f, 1e-3f);
    EXPECT_NEAR(m.inputMoveDirection.x, 0.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(m.transform().forward(), math::forward), 0.0f, 1e-3f) << "autoRotate off";
}

TEST_F(MotorInputTest, PlatformInputTurnsTheBodyTowardTravelAtItsSpeedLimit)
{
    Ground();
    MainCamera(Vec3(0, 3, -6), Vec3(20, 0, 0)); // behind the body, looking along +z
    struct Case
    {
        const char* name;
        float vertical;
        int frames;
        float degreesFromStart;
    } const cases[] = {
        {"0.3 shapes to 0.09: too small to turn", -0.3f, 10, 0.0f},
        {"0.35 shapes to 0.1225: turns", -0.35f, 10, 72.0f},
        {"a reversal after 0.24 s", -1.0f, 12, 86.4f},
        {"a reversal takes half a second", -1.0f, 25, 180.0f},
        {"and stays done", -1.0f, 40, 180.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new body for each case starts facing +z, so the angle measured below is the turn made
        // in that case alone. It is destroyed at the end of the pass because the next one is
        // placed on the same spot.
        CharacterMotor& m = Body(Vec3(0.0f));
        m.gameObject().AddComponent<PlatformInputController>();
        Axis("Vertical", c.vertical);
        Steps(c.frames);
        EXPECT_NEAR(math::Angle(m.transform().forward(), math::forward), c.degreesFromStart, 0.5f);
        EXPECT_NEAR(m.transform().up().y, 1.0f, 1e-4f) << "stays upright";
        Axis("Vertical", 0.0f);
        Steps(1);
        scene().DestroyImmediate(&m.gameObject());
    }
}

// The four yaw frames add 8.5 degrees each, 34 in total. Pitch moves by 15 degrees for each unit
// of Mouse Y.
TEST_F(MotorInputTest, MouseLookAddsTheJoystickYawTwiceAndHoldsPitchInItsLimits)
{
    GameObject& o = h.Create("Look");
    auto& look = o.AddComponent<MouseLook>();
    look.useJoysticks = true;
    Axis("Joystick X", 0.5f);
    Steps(4);
    // Each frame: 0.5 × 15 through the sensitivity and 2 × 0.5 more.
    EXPECT_NEAR(math::DeltaAngle(0.0f, o.transform().localEulerAngles().y), 4 * (0.5f * 15.0f + 1.0f), 1e-2f);
    Axis("Joystick X", 0.0f);

    struct Case
    {
        float mouseY;
        int frames;
        // The cases share one look and run on from each other, so their order matters: 30, then
        // held at 60, then at -60, then -60 + 7.5 = -52.5. The last one shows that movement beyond
        // a limit is dropped; if it were stored, the pitch would come out at 37.5.
        float pitch;
    } const cases[] = {{1.0f, 2, 30.0f}, {10.0f, 5, 60.0f}, {-10.0f, 5, -60.0f}, {0.5f, 1, -52.5f}};
    for (const Case& c : cases)
    {
        Axis("Mouse Y", c.mouseY);
        Steps(c.frames);
        EXPECT_NEAR(look.pitch(), c.pitch, 1e-3f) << c.mouseY;
        EXPECT_NEAR(Pitch(o.transform()), c.pitch, 1e-2f) << "looking up is a negative x rotation";
    }
}

// Yaw moves 15 degrees per unit of Mouse X each frame, so 2.0 over 4 frames asks for 120 and stops
// at 90, while -1.0 over 2 frames gives -30. Mouse Y at 10 asks for 150 in a single frame, so
// pitch reaches its limit of 60 in every case.
TEST_F(MotorInputTest, ClampedMouseLookHoldsYawAndPitchInTheirRanges)
{
    struct Case
    {
        const char* name;
        float minimumX, maximumX;
        float mouseX;
        int frames;
        float yaw;
    } const cases[] = {
        {"default range, right", -360.0f, 360.0f, 10.0f, 5, 360.0f},
        {"default range, left", -360.0f, 360.0f, -10.0f, 5, -360.0f},
        {"a quarter each way", -90.0f, 90.0f, 2.0f, 4, 90.0f},
        {"inside the range", -90.0f, 90.0f, -1.0f, 2, -30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& o = h.Create("Turret");
        auto& look = o.AddComponent<ClampedMouseLook>();
        look.minimumX = c.minimumX;
        look.maximumX = c.maximumX;
        Axis("Mouse X", c.mouseX);
        Axis("Mouse Y", 10.0f);
        Axis("Joystick X", 1.0f); // never read by this look
        Steps(c.frames);
        // The look's own yaw tells 360 from 0, which the transform cannot, so the transform is
        // compared by angle difference instead.
        EXPECT_NEAR(look.yaw(), c.yaw, 1e-3f);
        EXPECT_NEAR(math::DeltaAngle(o.transform().localEulerAngles().y, c.yaw), 0.0f, 1e-2f);
        EXPECT_NEAR(look.pitch(), 60.0f, 1e-3f);
        Axis("Mouse X", 0.0f);
        Axis("Mouse Y", 0.0f);
        Axis("Joystick X", 0.0f);
        Steps(1);
        scene().DestroyImmediate(&o);
    }
}

// The body takes yaw and its child camera takes pitch, 2 frames of 15 degrees each. The camera
// still turns with the body through its parent, so its local yaw has to stay at 0 or the turn
// would count twice.
TEST_F(MotorInputTest, BodyYawAndCameraPitchFromTwoLooks)
{
    Ground();
    CharacterMotor& m = Body(Vec3(0.0f));
    auto& yaw = m.gameObject().AddComponent<MouseLook>();
    yaw.axes = MouseLook::LookAxes::MouseX;
    GameObject& head = h.Create("Camera", &m.transform());
    auto& pitch = head.AddComponent<ClampedMouseLook>();
    pitch.axes = ClampedMouseLook::LookAxes::MouseY;
    Axis("Mouse X", 1.0f);
    Axis("Mouse Y", 1.0f);
    Steps(2);
    EXPECT_NEAR(m.transform().eulerAngles().y, 30.0f, 1e-2f);
    EXPECT_NEAR(Pitch(head.transform()), 30.0f, 1e-2f);
    EXPECT_NEAR(math::DeltaAngle(0.0f, head.transform().localEulerAngles().y), 0.0f, 1e-3f) << "yaw is the body's";
    EXPECT_TRUE(input().cursorLocked()) << "the mouse look locks the cursor";

    // On a rigid body, physics is kept from turning what the look turns.
    GameObject& prop = h.Create("Prop");
    prop.AddComponent<SphereCollider>();
    auto& body = prop.AddComponent<RigidBody>();
    prop.AddComponent<MouseLook>();
    // The look needs a frame to run before its effect on the rigid body can be checked.
    Steps(1);
    EXPECT_TRUE(body.HasConstraint(RigidBody::Constraints::FreezeRotation));
}

// The third case presses the button that was not chosen, so the look must stay off throughout.
TEST_F(MotorInputTest, EnableMouseLookSwitchesTheLookWithItsButton)
{
    struct Case
    {
        EnableMouseLook::MouseButtonChoice click;
        int pressed;
        bool follows;
    } const cases[] = {{EnableMouseLook::MouseButtonChoice::LeftMouse, 0, true},
                       {EnableMouseLook::MouseButtonChoice::RightMouse, 1, true},
                       {EnableMouseLook::MouseButtonChoice::RightMouse, 0, false}};
    for (const Case& c : cases)
    {
        GameObject& o = h.Create("Viewer");
        auto& look = o.AddComponent<ClampedMouseLook>();
        // The look starts disabled, so finding it enabled later can only come from the button.
        look.SetEnabled(false);
        auto& enabler = o.AddComponent<EnableMouseLook>();
        enabler.click = c.click;
        // This frame lets the enabler find the look, whose reference the test leaves unset, before
        // any button is pressed.
        Steps(1);
        EXPECT_EQ(enabler.mouseLook.get(), &look) << "found on its own object";
        input().Queue(InputEvent::MouseButton(c.pressed, true));
        Steps(1);
        EXPECT_EQ(look.enabled(), c.follows);
        Steps(3);
        EXPECT_EQ(look.enabled(), c.follows) << "stays on while held";
        input().Queue(InputEvent::MouseButton(c.pressed, false));
        Steps(1);
        EXPECT_FALSE(look.enabled());
        scene().DestroyImmediate(&o);
    }
}

// Finger 0 stays down on the left half for the stick while finger 1 drags on the right half, so
// both controls are in use at once.
TEST_F(MotorInputTest, ThePhonesStickAndLookFieldDriveTheSameMotorAndLook)
{
    Ground();
    TouchControls();
    CharacterMotor& m = Body(Vec3(0.0f));
    m.gameObject().AddComponent<FPSInputController>();
    auto& look = m.gameObject().AddComponent<MouseLook>();
    look.axes = MouseLook::LookAxes::MouseX;
    Steps(2);
    const Vec2 stickAt(200.0f, 200.0f);
    Finger(InputEvent::Type::TouchDown, 0, stickAt);
    Steps(1);
    Finger(InputEvent::Type::TouchMove, 0, stickAt + Vec2(0.0f, 400.0f));
    // The finger rests at the top while the motor gathers speed over these 30 frames.
    Steps(30);
    EXPECT_GT(m.inputMoveDirection.z, 0.9f) << "pushed all the way up: forward";
    EXPECT_GT(m.movement.velocity.z, 2.9f);

    // A drag to the right on the look field turns the body right.
    const Vec2 lookAt(1000.0f, 300.0f);
    Finger(InputEvent::Type::TouchDown, 1, lookAt);
    // The press needs a frame of its own: the field measures the drag from the press position, so
    // the next frame reports 40 pixels.
    Steps(1);
    Finger(InputEvent::Type::TouchMove, 1, lookAt + Vec2(40.0f, 0.0f));
    Steps(1);
    // The drag is scaled by 0.05 and then by the sensitivity of 15: 40 pixels turn the body 30
    // degrees.
    EXPECT_NEAR(m.transform().eulerAngles().y, 40.0f * 0.05f * 15.0f, 0.5f);
}
} // namespace
} // namespace ft
