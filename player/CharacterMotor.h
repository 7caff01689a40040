#pragma once
// The character-controller player's legs: integrates its own velocity toward what the input asks
// (an ellipse of forward, sideways and backward speed limits, slower up slopes, separate ground and
// air acceleration), its own gravity with a fall-speed cap, jumps to a height with extra height
// while the button is held, slides down ground too steep to stand on, and rides moving platforms.
// It moves the body only through the object's CharacterController and tells the object's other
// components "OnFall", "OnLand" and "OnJump" (nobody has to listen).
#include "engine/physics/CharacterController.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <limits>

namespace ft
{
class CharacterMotor : public Component
{
public:
    /// How a platform's motion carries over once the body leaves it.
    enum class PlatformTransferMode
    {
        /// Nothing carries over.
        None,
        /// The platform's velocity is inherited at take-off or fall.
        InitTransfer,
        /// As InitTransfer, and that velocity keeps being added to the wanted velocity afterwards.
        PermaTransfer,
        /// The body stays attached to the platform even in the air.
        PermaLocked
    };

    struct CharacterMotorMovement
    {
        /// Speed limits, m/s. Level data.
        float maxForwardSpeed = 3.0f;
        float maxSidewaysSpeed = 2.0f;
        float maxBackwardsSpeed = 2.0f;
        /// Speed factor by the angle of the velocity above the horizontal, degrees. Level data.
        Curve slopeSpeedMultiplier{{-90.0f, 1.0f}, {0.0f, 1.0f}, {90.0f, 0.0f}};
        /// Velocity change limits, m/s². Level data.
        float maxGroundAcceleration = 30.0f;
        float maxAirAcceleration = 20.0f;
        /// Downward acceleration, m/s². Level data.
        float gravity = 9.81f;
        /// Fall speed cap, m/s. Level data.
        float maxFallSpeed = 20.0f;
        /// What the last move touched.
        CharacterController::CollisionFlags collisionFlags = CharacterController::CollisionFlags::None;
        /// The motor's velocity, m/s.
        Vec3 velocity{0.0f};
        /// Platform velocity inherited at take-off or fall, m/s.
        Vec3 frameVelocity{0.0f};
        /// Point of the last ground hit, and that point as of the previous move.
        Vec3 hitPoint{0.0f};
        Vec3 lastHitPoint{std::numeric_limits<float>::infinity(), 0.0f, 0.0f};
        static void Describe(TypeBuilder<CharacterMotorMovement>& type);
    };

    struct CharacterMotorJumping
    {
        /// Jumping allowed. Level data.
        bool enabled = true;
        /// Height a tap reaches, metres. Level data.
        float baseHeight = 1.0f;
        /// Extra height while the button is held, metres. Level data.
        float extraHeight = 4.1f;
        /// How far a jump leans toward the ground normal on walkable ground (0 up, 1 along it). Level data.
        float perpAmount = 0.0f;
        /// The same on ground too steep to stand on. Level data.
        float steepPerpAmount = 0.5f;
        /// A jump is under way.
        bool jumping = false;
        /// The button has been held since the jump started.
        bool holdingJumpButton = false;
        /// Game time the last jump started, seconds.
        float lastStartTime = 0.0f;
        /// Game time of the pending press; -100 means none.
        float lastButtonDownTime = -100.0f;
        /// Direction of the current jump.
        Vec3 jumpDir{0.0f, 1.0f, 0.0f};
        static void Describe(TypeBuilder<CharacterMotorJumping>& type);
    };

    struct CharacterMotorMovingPlatform
    {
        /// Platform riding on. Level data.
        bool enabled = true;
        /// Level data.
        PlatformTransferMode movementTransfer = PlatformTransferMode::PermaTransfer;
        /// Platform touched by the current move, and the one being ridden.
        ComponentRef<Transform> hitPlatform;
        ComponentRef<Transform> activePlatform;
        /// Foot point in the platform's space and in the world.
        Vec3 activeLocalPoint{0.0f};
        Vec3 activeGlobalPoint{0.0f};
        /// Body rotation relative to the platform and in the world.
        Quat activeLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quat activeGlobalRotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// The platform's local-to-world matrix at the previous physics step.
        Mat4 lastMatrix{0.0f};
        /// Velocity of the foot point on the platform, m/s.
        Vec3 platformVelocity{0.0f};
        /// The platform was just taken over (no velocity measured for it yet).
        bool newPlatform = false;
        static void Describe(TypeBuilder<CharacterMotorMovingPlatform>& type);
    };

    struct CharacterMotorSliding
    {
        /// Kept for level data; the motor slides on too-steep ground whatever it says.
        bool enabled = true;
        /// Speed down too-steep ground, m/s. Level data.
        float slidingSpeed = 15.0f;
        /// Control across the slope (1 full) and along it. Level data.
        float sidewaysControl = 1.0f;
        float speedControl = 0.4f;
        static void Describe(TypeBuilder<CharacterMotorSliding>& type);
    };

    /// Wanted direction in world space, length 0..1; written by the input controller each frame.
    Vec3 inputMoveDirection{0.0f};
    /// Jump button held; written by the input controller each frame.
    bool inputJump = false;
    CharacterMotorMovement movement;
    CharacterMotorJumping jumping;
    CharacterMotorMovingPlatform movingPlatform;
    CharacterMotorSliding sliding;
    /// Standing on ground.
    bool grounded = true;
    /// Normal of the ground the last move found; zero when none.
    Vec3 groundNormal{0.0f};

    static void Describe(TypeBuilder<CharacterMotor>& type);

    void OnCreate() override;
    void OnFixedUpdate(float dt) override;
    void OnUpdate(float dt) override;
    /// Each hit the character controller reports during a move.
    void OnControllerColliderHit(ControllerColliderHit hit);

    /// Take-off speed that reaches `height` metres under the motor's gravity, m/s.
    float LaunchSpeedForHeight(float height) const;
    /// The ground is steeper than the controller's slope limit.
    bool IsGroundSteep() const;
    /// The body is being carried by a platform now.
    bool RidesPlatform() const;
    /// Speed limit toward a direction in the body's own space (the ellipse), m/s.
    float SpeedLimitToward(const Vec3& localDirection) const;
    /// A planar velocity laid onto the ground plane of normal `n`, its length kept.
    static Vec3 AlignToGround(const Vec3& w, const Vec3& n);

private:
    void StepMotor(float dt);
    Vec3 SteerVelocity(Vec3 v, float dt);
    Vec3 ApplyFallAndJump(Vec3 v, float dt);
    Vec3 WantedPlanarVelocity() const;
    void CarryWithPlatform();
    bool TransfersPlatformVelocity() const;
    static Routine SubtractNewPlatformVelocity(ComponentRef<CharacterMotor> self);
    float Now() const;

    bool controlEnabled = true;
    bool moveInFixedStep = true;
    Vec3 previousGroundNormal{0.0f};
    ComponentRef<Transform> bodyTransform;
    ComponentRef<CharacterController> bodyController;
};
} // namespace ft
