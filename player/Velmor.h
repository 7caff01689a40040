#pragma once
// The first-person player: body movement on a rigid body (walk, sprint and stamina, crouch, jumps,
// slopes, steps, friction), the look (touch field, mouse or keys), and the feedback that makes it
// feel like a body: field-of-view kick, landing spring, head bob, footsteps, jump and land sounds,
// a crosshair and a stamina meter.
//
// Frame update: look, then jump and crouch input. Fixed step: stamina, speed, planar move, step-up,
// movement input, jump, slope corrections, velocity, friction, extra gravity, field of view,
// crouch, head, sounds, then the ground flags are cleared for the next physics step to set again.
#include "engine/audio/AudioClip.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

#include <memory>
#include <vector>

namespace ft
{
class AudioSource;
class Camera;
class CapsuleCollider;
class FixedTouchField;
class FloatingJoystick;
class Image;
class Input;
class Material;
class RigidBody;
class Texture;

/// The routine CameraShake hands back; the caller runs it with StartRoutine.
using CameraShakeRoutine = Routine;

/// Makes the player's object a first-person character and is the only thing that moves it.
class Velmor : public Component
{
public:
    enum class MouseInversion
    {
        None,
        X,
        Y,
        Both
    };
    enum class CameraInputMode
    {
        Traditional,
        /// Yaw only: the pitch target goes back to level every frame.
        TraditionalWithConstraints,
        /// Yaw from the "Horizontal" axis, pitch held level.
        Retro
    };
    enum class FootstepMode
    {
        Static,
        /// Clip set chosen by the surface underfoot.
        Dynamic
    };

    struct CrouchModifiers
    {
        bool useCrouch = true;
        /// false: crouch while the key is held; true: each press toggles.
        bool toggleCrouch = false;
        KeyCode crouchKey = KeyCode::LeftControl;
        /// Walk (and strafe) speed factor while crouched.
        float crouchWalkSpeedMultiplier = 0.5f;
        /// Jump power factor while crouched; at 0 a crouched player cannot jump. Level data.
        float crouchJumpPowerMultiplier = 0.0f;
        /// Forces crouching on (held mode) or keeps it on when toggling off.
        bool crouchOverride = false;
        /// Standing capsule height, metres, taken from the capsule on creation.
        float colliderHeight = 2.0f;
        static void Describe(TypeBuilder<CrouchModifiers>& type);
    };

    struct AdvancedSettings
    {
        /// Total gravity as a multiple of the scene's.
        float gravityMultiplier = 1.0f;
        /// Used while moving or airborne ("Zero_Friction", loaded on start).
        AssetRef<PhysicsMaterial> zeroFrictionMaterial;
        /// Used while standing still on the ground ("Max_Friction", loaded on start).
        AssetRef<PhysicsMaterial> highFrictionMaterial;
        /// Steepest walkable slope, degrees; 0 or less switches the slope handling off.
        float maxSlopeAngle = 55.0f;
        bool isTouchingWalkable = false;
        bool isTouchingUpright = false;
        bool isTouchingFlat = false;
        /// Angle, degrees, at which the slope speed curve comes back to full speed.
        float maxWallShear = 89.0f;
        /// Highest step climbed without jumping, metres; 0 or less disables stepping.
        float maxStepHeight = 0.2f;
        /// A step-up lift happened and the body has not landed since.
        bool stairMiniHop = false;
        /// Normal of the last ground contact that counted.
        Vec3 curntGroundNormal{0.0f};
        /// Ground slope as tracked (at most 5 degrees per evaluation), degrees.
        float lastKnownSlopeAngle = 0.0f;
        /// Half the field-of-view widening while sprinting, degrees.
        float FOVKickAmount = 2.5f;
        /// Smooth time of the widening, seconds (the return takes half).
        float changeTime = 0.75f;
        /// Smoothing state of the field of view.
        float fovRef = 0.0f;
        static void Describe(TypeBuilder<AdvancedSettings>& type);
    };

    struct DynamicFootStep
    {
        enum class SurfaceMatchMode
        {
            physicMaterial,
            Material
        };
        SurfaceMatchMode materialMode = SurfaceMatchMode::physicMaterial;
        std::vector<AssetRef<PhysicsMaterial>> woodPhysMat, metalAndGlassPhysMat, grassPhysMat, dirtAndGravelPhysMat,
            rockAndConcretePhysMat, mudPhysMat, customPhysMat;
        std::vector<std::shared_ptr<Material>> woodMat, metalAndGlassMat, grassMat, dirtAndGravelMat,
            rockAndConcreteMat, mudMat, customMat;
        /// The clips for the surface underfoot (chosen by the footstep update).
        std::vector<AssetRef<AudioClip>> currentClipSet;
        std::vector<AssetRef<AudioClip>> woodClipSet, metalAndGlassClipSet, grassClipSet, dirtAndGravelClipSet,
            rockAndConcreteClipSet, mudClipSet, customClipSet;
        static void Describe(TypeBuilder<DynamicFootStep>& type);
    };

    // --- Input -----------------------------------------------------------------------------------
    /// Movement stick, found on start on the object "LeftJoystick".
    ComponentRef<FloatingJoystick> joystick;
    /// Last movement input, -1..1.
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    /// Last look input of the frame (pitch, yaw).
    float mouseYInput = 0.0f;
    float mouseXInput = 0.0f;
    /// Touch look area, found on start on the object "TouchFieldPanel".
    ComponentRef<FixedTouchField> ftf;
    /// While true the body is held still and look input is ignored (see ControllerPause).
    bool controllerPauseState = false;

    // --- Look ------------------------------------------------------------------------------------
    bool enableCameraMovement = true;
    MouseInversion mouseInputInversion = MouseInversion::None;
    CameraInputMode cameraInputMethod = CameraInputMode::Traditional;
    /// Total pitch range, degrees (half of it up, half down).
    float verticalRotationRange = 170.0f;
    float mouseSensitivity = 10.0f;
    /// How much the field-of-view kick changes the sensitivity.
    float fOVToMouseSensitivity = 1.0f;
    /// Look smoothing; the smooth time is this / 100 seconds.
    float cameraSmoothing = 5.0f;
    /// Lock and hide the system cursor on start and when leaving the controller pause.
    bool lockAndHideCursor = false;
    /// The first-person camera, a child of the head joint. Level data.
    ComponentRef<Camera> playerCamera;
    bool enableCameraShake = false;
    bool autoCrosshair = false;
    bool drawStaminaMeter = true;
    /// Crosshair picture. Level data.
    std::shared_ptr<Texture> Crosshair;
    /// Look target, degrees: x pitch (positive looks up), y yaw.
    Vec3 targetAngles{0.0f};

    // --- Movement --------------------------------------------------------------------------------
    /// When false the body is held still.
    bool playerCanMove = true;
    /// true: the sprint key runs; false: running is the default and the sprint key walks.
    bool walkByDefault = true;
    /// Metres per second.
    float walkSpeed = 4.0f;
    KeyCode sprintKey = KeyCode::LeftShift;
    float sprintSpeed = 8.0f;
    /// Upward speed a jump adds, metres per second.
    float jumpPower = 5.0f;
    bool canJump = true;
    /// Holding the jump button jumps again on every landing.
    bool canHoldJump = false;
    bool useStamina = true;
    /// Sprinting spends twice this per second; resting refills this per second.
    float staminaDepletionSpeed = 5.0f;
    /// Full stamina.
    float staminaLevel = 50.0f;
    /// Forward speed chosen this physics step.
    float speed = 0.0f;
    /// Current stamina, 0..staminaLevel.
    float staminaInternal = 0.0f;
    CrouchModifiers _crouchModifiers;
    AdvancedSettings advanced;
    bool isCrouching = false;
    /// The body's rigid body, found on creation.
    ComponentRef<RigidBody> fps_Rigidbody;

    // --- Head and sounds -------------------------------------------------------------------------
    bool useHeadbob = true;
    /// Head joint carrying the camera. Level data.
    ComponentRef<Transform> head;
    /// Keep the head at the top of the (possibly crouched) capsule.
    bool snapHeadjointToCapsul = true;
    float headbobFrequency = 1.5f;
    float headbobSwayAngle = 5.0f;
    float headbobHeight = 3.0f;
    float headbobSideMovement = 5.0f;
    float jumpLandIntensity = 3.0f;
    bool enableAudioSFX = true;
    /// Sounds play at Volume / 10.
    float Volume = 5.0f;
    AssetRef<AudioClip> jumpSound;
    AssetRef<AudioClip> landSound;
    std::vector<AssetRef<AudioClip>> footStepSounds;
    FootstepMode fsmode = FootstepMode::Static;
    DynamicFootStep dynamicFootstep;

    static void Describe(TypeBuilder<Velmor>& type);

    /// A ground contact was reported since the last physics step.
    bool IsGrounded() const { return grounded; }
    /// Toggles controllerPauseState (and the cursor, with lockAndHideCursor).
    void ControllerPause();
    /// Sets the look target (x pitch, y yaw, degrees); `snap` jumps the view there at once.
    void RotateCamera(Vec2 angles, bool snap);
    /// Shakes the camera for `Duration` seconds by up to `Magnitude`; run it with StartRoutine.
    CameraShakeRoutine CameraShake(float Duration, float Magnitude);

    /// The slope speed curve: full speed on level ground, none from maxSlopeAngle + 15 degrees to
    /// maxWallShear, full again on vertical faces (which the body slides along).
    static float SlopeSpeedCurve(float angle, float maxSlopeAngle, float maxWallShear);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void OnCollisionBegin(const Collision& collision) override;
    void OnCollisionContinue(const Collision& collision) override;
    void OnCollisionEnd(const Collision& collision) override;

private:
    // Movement (Velmor.cpp).
    void ReadJumpAndCrouchInput(Input& input);
    void UpdateStamina(Input& input, const Vec3& v, float dt);
    Vec3 PlanarMove();
    void StepUp(const Vec3& move);
    void ReadMoveInput(Input& input);
    void ApplyJump();
    void ApplySlopeCorrections();
    void ApplyFriction();
    void UpdateCrouch(float dt);
    void SetConstraints(bool freezeVertical);
    void TouchGround(const Collision& collision, bool begins);
    float SlopeSpeedFactor();
    float CapsuleHeight() const;
    float CapsuleRadius() const;

    // Feedback (VelmorFeedback.cpp).
    void BuildOverlay();
    void LookUpdate(float dt, Input& input);
    void UpdateStaminaMeter(bool fadeIn, bool fadeOut, float dt);
    void FieldOfViewKick(float dt);
    void HeadUpdate(float dt);
    void SoundUpdate();
    void StaticStepSounds(bool stepDue);
    void DynamicStepSounds(bool stepDue);
    void PlayClip(const AssetRef<AudioClip>& clip);
    void PlayRandomClip(const std::vector<AssetRef<AudioClip>>& clips);
    std::vector<AssetRef<AudioClip>> SurfaceClipSet(const Collider& ground) const;
    static Routine ShakeRoutine(ComponentRef<Velmor> self, float duration, float magnitude);

    bool touchControlsEnabled = true;
    Vec3 cameraRestLocalPosition{0.0f};
    float restFieldOfView = 60.0f;
    float meterFillSpeed = 0.0f;
    ComponentRef<Image> staminaFillImage;
    ComponentRef<Image> staminaFrameImage;
    Vec3 smoothedAngles{0.0f};
    Vec3 smoothedAnglesSpeed{0.0f};
    Vec3 startEulerAngles{0.0f};
    bool jumpRequested = false;
    bool jumpInProgress = false;
    float effectiveWalkSpeed = 4.0f;
    float effectiveSprintSpeed = 8.0f;
    float effectiveJumpPower = 5.0f;
    ComponentRef<CapsuleCollider> bodyCapsule;
    Vec2 moveAxes{0.0f};
    float verticalSpeed = 0.0f;
    bool sprintActive = false;
    Vec3 headRestLocalPosition{0.0f};
    float nextFootstepCycle = 0.5f;
    float bobPhase = 0.0f;
    float bobWeight = 0.0f;
    float landingOffset = 0.0f;
    float landingOffsetSpeed = 0.0f;
    float landingStiffness = 1.1f;
    float landingDamping = 0.8f;
    float landingSpeedRest = 0.05f;
    float landingOffsetRest = 0.05f;
    Vec3 lastBodyPosition{0.0f};
    Vec3 lastBodyVelocity{0.0f};
    Vec3 headSettleSpeed{0.0f};
    bool wasGroundedLastStep = false;
    ComponentRef<AudioSource> sfxSource;
    bool grounded = true;
    /// The previous physics step began on the ground (so a jump now is not one from a landing).
    /// Kept apart from wasGroundedLastStep, which only the sounds keep up to date.
    bool groundedInPreviousStep = true;
};
} // namespace ft
