// Velmor, body side: creation, start, input, the fixed-step movement and the ground contacts.
// The look, head, sounds and meter live in VelmorFeedback.cpp.
#include "player/Velmor.h"

#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FloatingJoystick.h"
#include "player/FixedTouchField.h"
#include "player/SystemCursor.h"
#include "player/TouchControls.h"

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
/// One of the two shipped friction materials; built from the same values if the file is missing,
/// so a damaged install still plays.
AssetRef<PhysicsMaterial> FrictionMaterial(const char* name, float friction, PhysicsMaterial::Combine frictionCombine,
                                           PhysicsMaterial::Combine bounceCombine)
{
    AssetRef<PhysicsMaterial> ref;
    // The path stays in the reference even when the built-in material is used, so it still names
    // the file.
    ref.path = std::string("physics/") + name + ".json";
    std::string error;
    ref.asset = PhysicsMaterial::LoadAsset(Paths::Asset(ref.path), error);
    if (!ref.asset)
    {
        Log::Warning(std::string("Velmor: ") + ref.path + " could not be loaded (" + error + "); using built-in values");
        ref.asset = PhysicsMaterial::Create(name, friction, friction, 0.0f, frictionCombine, bounceCombine);
    }
    return ref;
}
} // namespace

void Velmor::CrouchModifiers::Describe(TypeBuilder<CrouchModifiers>& type)
{
    // The standing height, colliderHeight, has no entry here because OnCreate takes it from the
    // capsule.
    type.Field("useCrouch", &CrouchModifiers::useCrouch)
        .Field("toggleCrouch", &CrouchModifiers::toggleCrouch)
        .Field("crouchKey", &CrouchModifiers::crouchKey)
        .Field("crouchWalkSpeedMultiplier", &CrouchModifiers::crouchWalkSpeedMultiplier)
        .Field("crouchJumpPowerMultiplier", &CrouchModifiers::crouchJumpPowerMultiplier)
        .Field("crouchOverride", &CrouchModifiers::crouchOverride);
}

void Velmor::AdvancedSettings::Describe(TypeBuilder<AdvancedSettings>& type)
{
    type.Field("gravityMultiplier", &AdvancedSettings::gravityMultiplier)
        .Field("zeroFrictionMaterial", &AdvancedSettings::zeroFrictionMaterial)
        .Field("highFrictionMaterial", &AdvancedSettings::highFrictionMaterial)
        .Field("maxSlopeAngle", &AdvancedSettings::maxSlopeAngle)
        .Field("maxWallShear", &AdvancedSettings::maxWallShear)
        .Field("maxStepHeight", &AdvancedSettings::maxStepHeight)
        .Field("curntGroundNormal", &AdvancedSettings::curntGroundNormal)
        .Field("lastKnownSlopeAngle", &AdvancedSettings::lastKnownSlopeAngle)
        .Field("FOVKickAmount", &AdvancedSettings::FOVKickAmount)
        .Field("changeTime", &AdvancedSettings::changeTime)
        .Field("fovRef", &AdvancedSettings::fovRef);
}

void Velmor::DynamicFootStep::Describe(TypeBuilder<DynamicFootStep>& type)
{
    using D = DynamicFootStep;
    type.Field("materialMode", &D::materialMode)
        .Field("woodPhysMat", &D::woodPhysMat)
        .Field("metalAndGlassPhysMat", &D::metalAndGlassPhysMat)
        .Field("grassPhysMat", &D::grassPhysMat)
        .Field("dirtAndGravelPhysMat", &D::dirtAndGravelPhysMat)
        .Field("rockAndConcretePhysMat", &D::rockAndConcretePhysMat)
        .Field("mudPhysMat", &D::mudPhysMat)
        .Field("customPhysMat", &D::customPhysMat)
        .Field("woodMat", &D::woodMat)
        .Field("metalAndGlassMat", &D::metalAndGlassMat)
        .Field("grassMat", &D::grassMat)
        .Field("dirtAndGravelMat", &D::dirtAndGravelMat)
        .Field("rockAndConcreteMat", &D::rockAndConcreteMat)
        .Field("mudMat", &D::mudMat)
        .Field("customMat", &D::customMat)
        .Field("currentClipSet", &D::currentClipSet)
        .Field("woodClipSet", &D::woodClipSet)
        .Field("metalAndGlassClipSet", &D::metalAndGlassClipSet)
        .Field("grassClipSet", &D::grassClipSet)
        .Field("dirtAndGravelClipSet", &D::dirtAndGravelClipSet)
        .Field("rockAndConcreteClipSet", &D::rockAndConcreteClipSet)
        .Field("mudClipSet", &D::mudClipSet)
        .Field("customClipSet", &D::customClipSet);
}

void Velmor::Describe(TypeBuilder<Velmor>& type)
{
    // Some of these fields are overwritten when play begins, whatever the level stored:
    // isCrouching and fps_Rigidbody in OnCreate, joystick, ftf and staminaInternal in OnStart.
    type.Field("joystick", &Velmor::joystick)
        .Field("horizontalInput", &Velmor::horizontalInput)
        .Field("verticalInput", &Velmor::verticalInput)
        .Field("mouseYInput", &Velmor::mouseYInput)
        .Field("mouseXInput", &Velmor::mouseXInput)
        .Field("ftf", &Velmor::ftf)
        .Field("controllerPauseState", &Velmor::controllerPauseState)
        .Field("enableCameraMovement", &Velmor::enableCameraMovement)
        .Field("mouseInputInversion", &Velmor::mouseInputInversion)
        .Field("cameraInputMethod", &Velmor::cameraInputMethod)
        .Field("verticalRotationRange", &Velmor::verticalRotationRange)
        .Field("mouseSensitivity", &Velmor::mouseSensitivity)
        .Field("fOVToMouseSensitivity", &Velmor::fOVToMouseSensitivity)
        .Field("cameraSmoothing", &Velmor::cameraSmoothing)
        .Field("lockAndHideCursor", &Velmor::lockAndHideCursor)
        .Field("playerCamera", &Velmor::playerCamera)
        .Field("enableCameraShake", &Velmor::enableCameraShake)
        .Field("autoCrosshair", &Velmor::autoCrosshair)
        .Field("drawStaminaMeter", &Velmor::drawStaminaMeter)
        .Field("Crosshair", &Velmor::Crosshair)
        .Field("targetAngles", &Velmor::targetAngles)
        .Field("playerCanMove", &Velmor::playerCanMove)
        .Field("walkByDefault", &Velmor::walkByDefault)
        .Field("walkSpeed", &Velmor::walkSpeed)
        .Field("sprintKey", &Velmor::sprintKey)
        .Field("sprintSpeed", &Velmor::sprintSpeed)
        .Field("jumpPower", &Velmor::jumpPower)
        .Field("canJump", &Velmor::canJump)
        .Field("canHoldJump", &Velmor::canHoldJump)
        .Field("useStamina", &Velmor::useStamina)
        .Field("staminaDepletionSpeed", &Velmor::staminaDepletionSpeed)
        .Field("staminaLevel", &Velmor::staminaLevel)
        .Field("speed", &Velmor::speed)
        .Field("staminaInternal", &Velmor::staminaInternal)
        .Field("_crouchModifiers", &Velmor::_crouchModifiers)
        .Field("advanced", &Velmor::advanced)
        .Field("isCrouching", &Velmor::isCrouching)
        .Field("fps_Rigidbody", &Velmor::fps_Rigidbody)
        .Field("useHeadbob", &Velmor::useHeadbob)
        .Field("head", &Velmor::head)
        .Field("snapHeadjointToCapsul", &Velmor::snapHeadjointToCapsul)
        .Field("headbobFrequency", &Velmor::headbobFrequency)
        .Field("headbobSwayAngle", &Velmor::headbobSwayAngle)
        .Field("headbobHeight", &Velmor::headbobHeight)
        .Field("headbobSideMovement", &Velmor::headbobSideMovement)
        .Field("jumpLandIntensity", &Velmor::jumpLandIntensity)
        .Field("enableAudioSFX", &Velmor::enableAudioSFX)
        .Field("Volume", &Velmor::Volume)
        .Field("jumpSound", &Velmor::jumpSound)
        .Field("landSound", &Velmor::landSound)
        .Field("footStepSounds", &Velmor::footStepSounds)
        .Field("fsmode", &Velmor::fsmode)
        .Field("dynamicFootstep", &Velmor::dynamicFootstep)
        .Handler("ControllerPause", &Velmor::ControllerPause);
}

// --- [Lifecycle] ---------------------------------------------------------------------------------

void Velmor::OnCreate()
{
    startEulerAngles = transform().localEulerAngles();
    // The effective values are working copies. UpdateCrouch scales them from the level's values,
    // which stay untouched as the base.
    effectiveWalkSpeed = walkSpeed;
    effectiveSprintSpeed = sprintSpeed;
    effectiveJumpPower = jumpPower;
    bodyCapsule = GetComponent<CapsuleCollider>();
    isCrouching = false;
    // Assumed standing until the first contacts have been reported.
    grounded = true;
    fps_Rigidbody = GetComponent<RigidBody>();
    if (fps_Rigidbody)
    {
        fps_Rigidbody->interpolation = RigidBody::Interpolation::Extrapolate;
        fps_Rigidbody->collisionDetection = RigidBody::CollisionDetection::Continuous;
    }
    // Captured before any crouch changes the capsule; UpdateCrouch uses it as the height to return
    // to.
    if (bodyCapsule)
        _crouchModifiers.colliderHeight = bodyCapsule->height;
}

void Velmor::OnStart()
{
    Scene& s = scene();
    GameObject* stickObject = s.Find(TouchControls::joystickObject);
    joystick = stickObject ? stickObject->GetComponent<FloatingJoystick>() : nullptr;
    GameObject* fieldObject = s.Find(TouchControls::lookFieldObject);
    ftf = fieldObject ? fieldObject->GetComponent<FixedTouchField>() : nullptr;
    // Both controls are needed: with one missing, movement goes by the axes even if the stick was
    // found. ReadMoveInput goes by the flag, not by the pointer.
    if (!joystick || !ftf)
    {
        touchControlsEnabled = false;
        Log::Info("Velmor: no touch controls (\"LeftJoystick\" or \"TouchFieldPanel\" missing); moving with the "
                  "Horizontal/Vertical axes and looking with the mouse");
    }

    if (autoCrosshair || drawStaminaMeter)
        BuildOverlay();
    if (playerCamera)
    {
        cameraRestLocalPosition = playerCamera->transform().localPosition();
        restFieldOfView = playerCamera->fieldOfView;
    }
    if (lockAndHideCursor)
        SystemCursor::Lock(true);
    // A capsule 1.8 high gets a radius of 0.45. Crouching changes the height alone, and at 1.8 /
    // 1.5 = 1.2 the two round ends, 0.9 together, still fit.
    if (bodyCapsule)
        bodyCapsule->radius = bodyCapsule->height / 4.0f;
    staminaInternal = staminaLevel;
    // Replaces whatever materials the level set. ApplyFriction switches between these two, the
    // slippery one for moving or being airborne and the gripping one for standing still.
    advanced.zeroFrictionMaterial =
        FrictionMaterial("Zero_Friction", 0.0f, PhysicsMaterial::Combine::Minimum, PhysicsMaterial::Combine::Minimum);
    advanced.highFrictionMaterial =
        FrictionMaterial("Max_Friction", 1.0f, PhysicsMaterial::Combine::Maximum, PhysicsMaterial::Combine::Average);
    if (head)
    {
        headRestLocalPosition = head->localPosition();
        // The rest height becomes half the capsule, scaled: 0.9 for a height of 1.8 at scale 1.
        // Only the stored rest position changes here, not the head itself.
        if (snapHeadjointToCapsul)
            headRestLocalPosition.y = CapsuleHeight() * 0.5f * head->localScale().y;
    }
    // An existing source is kept as configured. The lookup at the end of this function finds
    // either that one or the one added here.
    if (!GetComponent<AudioSource>())
    {
        AudioSource& added = gameObject().AddComponent<AudioSource>();
        added.playOnAwake = false;
    }
    lastBodyPosition = fps_Rigidbody ? fps_Rigidbody->position() : transform().position();
    sfxSource = GetComponent<AudioSource>();
}

void Velmor::ControllerPause()
{
    // The flag stops the look in OnUpdate and holds the velocity at zero in OnFixedUpdate. The
    // cursor is freed on pausing and locked again on resuming, but only if the level asked for
    // locking at all.
    controllerPauseState = !controllerPauseState;
    if (lockAndHideCursor)
        SystemCursor::Lock(!controllerPauseState);
}

// --- [Frame update] ------------------------------------------------------------------------------

void Velmor::OnUpdate(float dt)
{
    Input& input = Input::Get(engine());
    // While time stands still nothing looks: drags on a pause screen would otherwise pile up in
    // the target and swing the view the moment play resumes.
    const bool timeRuns = engine().time.timeScale > 0.0f;
    if (enableCameraMovement && !controllerPauseState && timeRuns)
        LookUpdate(dt, input);
    ReadJumpAndCrouchInput(input);
}

// Turns button states of the frame into state the fixed step can use. A press lasts one frame and
// a fixed step need not fall in it, so the request stays set until ApplyJump takes it or the
// button is released.
void Velmor::ReadJumpAndCrouchInput(Input& input)
{
    // With canHoldJump the request is renewed every frame the button is down, so the body hops
    // again after each landing. Otherwise one press is good for one jump.
    const bool wantsJump = canHoldJump ? canJump && input.GetButton("Jump") : input.GetButtonDown("Jump") && canJump;
    if (wantsJump)
        jumpRequested = true;
    else if (input.GetButtonUp("Jump"))
        jumpRequested = false;

    const CrouchModifiers& c = _crouchModifiers;
    if (!c.useCrouch)
        return;
    // In hold mode the body crouches exactly while the key is down or the override is set. In
    // toggle mode each press flips the state, except that the override keeps a crouched body down;
    // it does not start a crouch by itself.
    if (!c.toggleCrouch)
        isCrouching = c.crouchOverride || input.GetKey(c.crouchKey);
    else if (input.GetKeyDown(c.crouchKey))
        isCrouching = isCrouching ? c.crouchOverride : true;
}

// --- [Fixed step] --------------------------------------------------------------------------------

void Velmor::OnFixedUpdate(float dt)
{
    // The helpers called from here, such as PlanarMove and SetConstraints, use the body without
    // checking it, so this test guards them too.
    if (!fps_Rigidbody)
        return;
    RigidBody& body = *fps_Rigidbody;
    Input& input = Input::Get(engine());
    const bool slopes = advanced.maxSlopeAngle > 0.0f;

    // Comes first because it decides sprintActive, from which the speed below is chosen.
    UpdateStamina(input, body.velocity(), dt);

    // With walkByDefault off the key works the other way round: running is the normal pace and
    // sprintActive slows the body to a walk.
    if (walkByDefault)
        speed = isCrouching || !sprintActive ? effectiveWalkSpeed : effectiveSprintSpeed;
    else
        speed = sprintActive ? effectiveWalkSpeed : effectiveSprintSpeed;

    // This step moves by the input read in the previous one.
    const Vec3 move = PlanarMove();
    // Before ReadMoveInput, so the probe looks along the same movement that is applied to the body
    // in this step.
    if (advanced.maxStepHeight > 0.0f)
        StepUp(move);
    ReadMoveInput(input);

    // SetVelocity below replaces all three components, so the fall or rise built up by physics has
    // to be carried over here. ApplyJump and ApplySlopeCorrections then adjust this copy.
    verticalSpeed = body.velocity().y;
    ApplyJump();
    // Stored only after ApplyJump, which needs the older value to recognise the step of touching
    // down.
    groundedInPreviousStep = grounded;
    if (slopes)
        ApplySlopeCorrections();

    // Zero includes the vertical part, so a paused body does not build up falling speed from step
    // to step.
    if (!playerCanMove || controllerPauseState)
        body.SetVelocity(Vec3(0.0f));
    else
        body.SetVelocity(move + math::up * verticalSpeed);

    ApplyFriction();
    // The world's own gravity already counts once, so only the difference is added: a multiplier
    // of 1.5 adds half of it, and 0.5 takes half away.
    if (advanced.gravityMultiplier != 1.0f)
        body.AddForce(Physics::World(scene()).gravity() * (advanced.gravityMultiplier - 1.0f), ForceMode::Force);
    FieldOfViewKick(dt);
    if (_crouchModifiers.useCrouch)
        UpdateCrouch(dt);
    if (useHeadbob || enableAudioSFX)
        HeadUpdate(dt);
    if (enableAudioSFX)
        SoundUpdate();

    // The physics step that follows reports the contacts afresh.
    grounded = false;
    if (slopes)
    {
        // The flags tell of contacts gathered since the previous step, and any of them ends the
        // jump. A jump begun in this very step survives, because ApplyJump has just cleared all
        // three.
        if (advanced.isTouchingFlat || advanced.isTouchingWalkable || advanced.isTouchingUpright)
            jumpInProgress = false;
        advanced.isTouchingFlat = advanced.isTouchingWalkable = advanced.isTouchingUpright = false;
    }
}

void Velmor::UpdateStamina(Input& input, const Vec3& v, float dt)
{
    const bool sprintHeld = input.GetKey(sprintKey);
    if (!useStamina)
    {
        // Without stamina the key alone decides, even when standing still or crouching.
        sprintActive = sprintHeld;
        return;
    }
    const bool movingPlanar = std::fabs(v.x) > 0.01f || std::fabs(v.z) > 0.01f;
    sprintActive = sprintHeld && !isCrouching && staminaInternal > 0.0f && movingPlanar;
    // Spending runs at twice the rate of recovery. With a depletion speed of 5 and a level of 50,
    // a full store lasts 5 seconds and takes 10 to refill.
    if (sprintActive)
        staminaInternal -= staminaDepletionSpeed * 2.0f * dt;
    else if ((!input.GetKey(sprintKey) || std::fabs(v.x) < 0.01f || std::fabs(v.z) < 0.01f || isCrouching) &&
             staminaInternal < staminaLevel)
        staminaInternal += staminaDepletionSpeed * dt;
    // Exact equality works because the clamp below stores staminaLevel itself. A refill
    // overshooting to 50.1 of 50 is cut back and counts as full from the next step.
    if (drawStaminaMeter)
        UpdateStaminaMeter(sprintActive, staminaInternal == staminaLevel, dt);
    staminaInternal = math::Clamp(staminaInternal, 0.0f, staminaLevel);
}

// Gives the horizontal velocity for this step and, with slope handling on, also sets or lifts the
// hold on the body's height. The result depends on the contact flags left by the last physics
// step.
Vec3 Velmor::PlanarMove()
{
    const Transform& t = transform();
    // Sprinting speeds up forward and backward travel only; sideways always uses the walking
    // speed. With speeds 8 and 4, axes of (0.6, 0.8) give 6.4 forward and 2.4 to the right.
    const Vec3 base = t.forward() * moveAxes.y * speed + t.right() * moveAxes.x * effectiveWalkSpeed;
    AdvancedSettings& a = advanced;
    if (a.maxSlopeAngle <= 0.0f)
        return base;
    if (a.isTouchingUpright && a.isTouchingWalkable)
    {
        // Feet on walkable ground beside a steep face: full speed, held at this height so the
        // face cannot lift the body.
        if (!jumpInProgress)
            SetConstraints(true);
        return base;
    }
    // Lifts the hold set in the branch above; left on, it would keep the body from falling or
    // climbing after it moved away from the steep face.
    SetConstraints(false);
    // A body gaining height is slowed by the slope curve, any other moves at a flat 0.8 of its
    // speed. SlopeSpeedFactor also advances lastKnownSlopeAngle, so calling it is not free of
    // effects.
    if (!a.isTouchingUpright)
        return base * (fps_Rigidbody->velocity().y > 0.01f ? SlopeSpeedFactor() : 0.8f);
    // Touching nothing but a steep face, the body gets no drive from the input and cannot walk up
    // it.
    return Vec3(0.0f);
}

void Velmor::SetConstraints(bool freezeVertical)
{
    using C = RigidBody::Constraints;
    // Assigns the whole set rather than adding to it, so constraints from elsewhere are replaced.
    // Rotation stays frozen in both cases.
    fps_Rigidbody->constraints = freezeVertical ? C::FreezeRotation | C::FreezePositionY : C::FreezeRotation;
}

// Lifts the body onto a low obstacle. One ray just above the feet must meet a nearly vertical
// face, and a second at maxStepHeight must find nothing in the way; then the body is raised and
// its ordinary movement carries it forward.
void Velmor::StepUp(const Vec3& move)
{
    // Without movement there is no direction to probe.
    if (math::SqrMagnitude(move) <= 0.0f)
        return;
    PhysicsWorld& world = Physics::World(scene());
    const Vec3 position = transform().position();
    const float halfHeight = CapsuleHeight() * 0.5f * transform().localScale().y;
    // Gives a point h above the capsule's bottom, taking the transform's position as the capsule's
    // centre.
    auto foot = [&](float h) { return position - Vec3(0.0f, halfHeight - h, 0.0f); };
    const float radius = CapsuleRadius();
    RaycastHit low;
    // The ray starts on the body's axis, so the radius is part of its reach: 0.45 + 0.15 looks
    // 0.15 past the surface.
    if (!world.Raycast(foot(0.01f), move, low, radius + 0.15f, Layers::All, QueryTriggers::Ignore))
        return;
    // Faces leaning back further than this count as slopes and are left to the slope handling.
    if (math::Angle(low.normal, math::up) <= 88.0f)
        return;
    // Reaches 0.1 further than the low ray, so a second riser or wall close behind the first also
    // blocks the step.
    if (world.Raycast(foot(advanced.maxStepHeight), move, radius + 0.25f, Layers::All, QueryTriggers::Ignore))
        return;
    // Stays set until TouchGround sees the body land.
    advanced.stairMiniHop = true;
    // A fifth more than the step height leaves clearance over the edge: 0.35 lifts by 0.42.
    transform().SetPosition(position + math::up * (advanced.maxStepHeight * 1.2f));
}

void Velmor::ReadMoveInput(Input& input)
{
    if (touchControlsEnabled)
    {
        // A stick destroyed during play reads as released.
        horizontalInput = joystick ? joystick->Horizontal() : 0.0f;
        verticalInput = joystick ? joystick->Vertical() : 0.0f;
    }
    else
    {
        horizontalInput = input.GetAxis("Horizontal");
        verticalInput = input.GetAxis("Vertical");
    }
    moveAxes = Vec2(horizontalInput, verticalInput);
    // Two keys at (1, 1) become about (0.71, 0.71), so diagonals are no faster. Shorter stick
    // deflections are kept as they are and give slower movement.
    if (glm::length(moveAxes) > 1.0f)
        moveAxes = glm::normalize(moveAxes);
}

void Velmor::ApplyJump()
{
    // The request is not dropped here, so a button still held from the air takes effect on
    // landing. The jumpInProgress test prevents a second launch before the first has ended.
    if (!grounded || !jumpRequested || effectiveJumpPower <= 0.0f || jumpInProgress)
        return;
    // In the step of touching down the body's vertical speed is what is left of the fall and the
    // contact's rebound, not a lift's: a jump held through the landing starts from rest, so every
    // hop of a held jump is the same height.
    const bool touchingDown = !groundedInPreviousStep;
    AdvancedSettings& a = advanced;
    // With slope handling off there are no contact flags to consult, and being grounded is enough.
    if (a.maxSlopeAngle <= 0.0f)
    {
        jumpRequested = false;
        jumpInProgress = true;
        verticalSpeed = touchingDown ? effectiveJumpPower : verticalSpeed + effectiveJumpPower;
        return;
    }
    // Only a surface too steep to stand on underfoot: the request waits.
    if (!a.isTouchingFlat && !a.isTouchingWalkable)
        return;
    jumpRequested = false;
    jumpInProgress = true;
    // Already rising (a lift, a step-up, the end of a previous jump): only a third is added.
    if (touchingDown)
        verticalSpeed = effectiveJumpPower;
    else
        verticalSpeed += fps_Rigidbody->velocity().y < 0.01f ? effectiveJumpPower : effectiveJumpPower / 3.0f;
    // Old contacts must not survive the launch, or the end of this step would read them as a
    // landing and end the jump at once.
    a.isTouchingFlat = a.isTouchingWalkable = a.isTouchingUpright = false;
    // PlanarMove may have frozen the height earlier in this step, which would hold the jump down.
    SetConstraints(false);
}

// Runs after ApplyJump, and both corrections skip a jump in progress, so the launch speed is left
// whole.
void Velmor::ApplySlopeCorrections()
{
    AdvancedSettings& a = advanced;
    // Damps vertical speed on sloping ground to a quarter of the slope factor: 2 units per second
    // at a factor of 0.8 become 0.4. Below 5 degrees the ground counts as level and nothing is
    // cut.
    if (!jumpInProgress && a.lastKnownSlopeAngle > 5.0f && a.isTouchingWalkable)
        verticalSpeed *= SlopeSpeedFactor() * 0.25f;
    // Pressed down on faces too steep to stand on, so the body slides off instead of perching.
    if (a.isTouchingUpright && !a.isTouchingWalkable && !jumpInProgress)
        verticalSpeed += Physics::World(scene()).gravity().y;
}

void Velmor::ApplyFriction()
{
    if (!bodyCapsule)
        return;
    // No friction while moving or airborne, so the body neither drags along the ground nor clings
    // to walls. High friction when standing without input keeps it from creeping down a slope.
    const AssetRef<PhysicsMaterial>& wanted =
        glm::length(moveAxes) > 0.0f || !grounded ? advanced.zeroFrictionMaterial : advanced.highFrictionMaterial;
    // Set only on a change, not anew in every step.
    if (bodyCapsule->sharedMaterial() != wanted.get())
        bodyCapsule->SetSharedMaterial(wanted.asset);
}

void Velmor::UpdateCrouch(float dt)
{
    const CrouchModifiers& c = _crouchModifiers;
    // The height travels at 5 units per second instead of jumping: from 1.8 down to 1.2 takes 0.12
    // seconds.
    const float target = isCrouching ? c.colliderHeight / 1.5f : c.colliderHeight;
    if (bodyCapsule)
        bodyCapsule->height = math::MoveTowards(bodyCapsule->height, target, 5.0f * dt);
    if (isCrouching)
    {
        // Always multiplied from the level's values, so repeating this every step does not
        // compound. It also means a walkSpeed changed during play takes effect at the next step,
        // but only while useCrouch is on.
        effectiveWalkSpeed = walkSpeed * c.crouchWalkSpeedMultiplier;
        effectiveJumpPower = jumpPower * c.crouchJumpPowerMultiplier;
    }
    else
    {
        effectiveWalkSpeed = walkSpeed;
        effectiveSprintSpeed = sprintSpeed;
        effectiveJumpPower = jumpPower;
    }
}

// --- [Slopes] ------------------------------------------------------------------------------------

float Velmor::SlopeSpeedCurve(float angle, float maxSlopeAngle, float maxWallShear)
{
    // With a maximum slope of 45 and a wall shear of 70, the keys give full speed up to 0 degrees,
    // none from 60 to 70, and full speed again from 70.1.
    Curve curve{{-90.0f, 1.0f}, {0.0f, 1.0f}, {maxSlopeAngle + 15.0f, 0.0f}, {maxWallShear, 0.0f},
                {maxWallShear + 0.1f, 1.0f}, {90.0f, 1.0f}};
    // The settings can put the keys out of order: a maximum slope of 60 places its key at 75,
    // behind a wall shear of 70. The stable sort keeps keys of equal time in their listed order.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Curve::Key& a, const Curve::Key& b) { return a.time < b.time; });
    return curve.Evaluate(angle);
}

float Velmor::SlopeSpeedFactor()
{
    AdvancedSettings& a = advanced;
    // A zero normal has no angle and is taken as level ground.
    const float groundAngle = math::SqrMagnitude(a.curntGroundNormal) > 0.0f ? math::Angle(a.curntGroundNormal, math::up)
                                                                              : 0.0f;
    // Eased by at most 5 degrees per call, not per second, so stepping from level ground onto a 30
    // degree ramp takes six calls to register fully.
    a.lastKnownSlopeAngle = math::MoveTowards(a.lastKnownSlopeAngle, groundAngle, 5.0f);
    return SlopeSpeedCurve(a.lastKnownSlopeAngle, a.maxSlopeAngle, a.maxWallShear);
}

float Velmor::CapsuleHeight() const { return bodyCapsule ? bodyCapsule->height : _crouchModifiers.colliderHeight; }
// Without a capsule, the same quarter of the height that OnStart gives a real one.
float Velmor::CapsuleRadius() const { return bodyCapsule ? bodyCapsule->radius : CapsuleHeight() / 4.0f; }

// --- [Contacts] ----------------------------------------------------------------------------------

void Velmor::OnCollisionBegin(const Collision& collision) { TouchGround(collision, true); }
// Passed on as not beginning, since only a fresh contact may end a jump inside TouchGround; one
// that lingers from the take-off does not.
void Velmor::OnCollisionContinue(const Collision& collision) { TouchGround(collision, false); }

// Sorts contacts into the flags the next fixed step reads. Flags are only ever set here, so
// several collisions in one physics step add up until OnFixedUpdate clears them.
void Velmor::TouchGround(const Collision& collision, bool begins)
{
    AdvancedSettings& a = advanced;
    // Only contacts below the point 0.95 radius above the capsule's bottom are ground.
    const float footLine = transform().position().y - (CapsuleHeight() * 0.5f - CapsuleRadius() * 0.95f);
    for (const ContactPoint& contact : collision.contacts)
    {
        // For a height of 1.8, a radius of 0.45 and a centre at 1, the line lies at 0.5275, with
        // the capsule's bottom at 0.1. Contacts higher up, such as walls at the chest, do not
        // ground the body.
        if (!(contact.point.y < footLine))
            continue;
        const float angle = math::Angle(contact.normal, math::up);
        if (!grounded)
        {
            grounded = true;
            a.stairMiniHop = false;
            // A face steeper than 70 degrees does not end the jump at this point.
            if (begins && angle <= 70.0f && jumpInProgress)
                jumpInProgress = false;
        }
        if (a.maxSlopeAngle <= 0.0f)
            continue;
        // Level ground counts as walkable too. With a limit of 45, a contact at 3 degrees sets
        // both flags, 30 sets walkable and 60 sets upright; from 90 on none is set.
        if (angle < 5.1f)
            a.isTouchingFlat = a.isTouchingWalkable = true;
        else if (angle < a.maxSlopeAngle + 0.1f)
            a.isTouchingWalkable = true;
        else if (angle < 90.0f)
            a.isTouchingUpright = true;
        // With several ground contacts the last one listed provides the normal.
        a.curntGroundNormal = contact.normal;
    }
}

void Velmor::OnCollisionEnd(const Collision&)
{
    // A contact that persists sets this again the next time it is reported.
    grounded = false;
    AdvancedSettings& a = advanced;
    if (a.maxSlopeAngle <= 0.0f)
        return;
    // Back to level, so the next slope is eased in from 0 rather than from the one just left.
    a.curntGroundNormal = math::up;
    a.lastKnownSlopeAngle = 0.0f;
    a.isTouchingWalkable = false;
    a.isTouchingUpright = false;
}
} // namespace ft
