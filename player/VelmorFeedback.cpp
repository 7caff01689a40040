// Velmor, feedback side: the overlay (crosshair, stamina meter), the look, camera shake, the
// field-of-view kick, the landing spring and head bob, and the jump, landing and footstep sounds.
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "player/FixedTouchField.h"
#include "player/Velmor.h"

#include <array>
#include <cmath>
#include <numbers>

namespace ft
{
namespace
{
// The frame and the fill share this size, so an x scale of 1 on the fill covers the frame exactly,
// and UpdateStaminaMeter can show stamina by scaling alone.
constexpr float meterWidth = 250.0f;
constexpr float meterHeight = 6.0f;

Image& AddOverlayImage(Scene& scene, const char* name, Transform& parent, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.transform().SetPosition(Vec3(0.0f));
    Image& image = o.AddComponent<Image>();
    // Drawn over the view only: touches go through to the controls underneath.
    image.raycastTarget = false;
    image.rectTransform().sizeDelta = size;
    return image;
}

// Compares addresses, not contents: a surface matches only if the list holds the very same
// material instance, and an equal copy does not count.
template <typename M> bool Contains(const std::vector<M>& list, const void* wanted)
{
    for (const M& m : list)
        if (m.get() == wanted)
            return true;
    return false;
}
} // namespace

// --- [Overlay] -----------------------------------------------------------------------------------

void Velmor::BuildOverlay()
{
    Scene& s = scene();
    GameObject& overlay = s.CreateObject("AutoCrosshair", playerCamera ? &playerCamera->transform() : nullptr);
    overlay.transform().SetPosition(Vec3(0.0f));
    Canvas& canvas = overlay.AddComponent<Canvas>();
    canvas.pixelPerfect = true;
    overlay.AddComponent<CanvasScaler>().uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;

    // Both switches are read while the overlay is being built, so an overlay that already exists
    // does not follow later changes to them by itself.
    if (autoCrosshair)
    {
        Image& crosshair = AddOverlayImage(s, "Crosshair", overlay.transform(), Vec2(25.0f, 25.0f));
        crosshair.sprite = Crosshair;
        // Without a picture there is nothing to show (a plain square would read as a bug).
        crosshair.SetEnabled(Crosshair != nullptr);
    }
    if (drawStaminaMeter)
    {
        Image& frame = AddOverlayImage(s, "StaminaMeter", overlay.transform(), Vec2(meterWidth, meterHeight));
        RectTransform& r = frame.rectTransform();
        r.anchorMin = r.anchorMax = Vec2(0.5f, 0.0f);
        r.anchoredPosition = Vec2(0.0f, 15.0f);
        // Frame and fill start fully transparent and stay so until UpdateStaminaMeter is called
        // with fadeIn.
        frame.color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        Image& fill = AddOverlayImage(s, "Meter", frame.transform(), Vec2(meterWidth, meterHeight));
        fill.color = Color(0.0f, 0.0f, 0.0f, 0.0f);
        // These two references are set only when the meter is built. UpdateStaminaMeter takes a
        // missing one to mean that there is no meter and returns.
        staminaFrameImage = &frame;
        staminaFillImage = &fill;
    }
}

void Velmor::UpdateStaminaMeter(bool fadeIn, bool fadeOut, float dt)
{
    if (!staminaFrameImage || !staminaFillImage)
        return;
    Image& frame = *staminaFrameImage;
    Image& fill = *staminaFillImage;
    // A fixed amount per call, not scaled by dt, so the fade lasts a number of calls rather than a
    // time. The frame's alpha goes 0.15, 0.30, 0.45, 0.5 and is fully in after four calls.
    constexpr float fadeStep = 0.15f;
    if (fadeIn)
    {
        frame.color = math::MoveTowards(frame.color, Color(0.0f, 0.0f, 0.0f, 0.5f), fadeStep);
        fill.color = math::MoveTowards(fill.color, Color(1.0f, 1.0f, 1.0f, 1.0f), fadeStep);
    }
    if (fadeOut)
    {
        frame.color = math::MoveTowards(frame.color, Color(0.0f, 0.0f, 0.0f, 0.0f), fadeStep);
        fill.color = math::MoveTowards(fill.color, Color(1.0f, 1.0f, 1.0f, 0.0f), fadeStep);
    }
    const float full = frame.transform().localScale().x;
    float w = fill.transform().localScale().x;
    // The fill is scaled relative to the frame: 20 of 50 stamina at frame scale 1 gives 0.4. A
    // staminaLevel of 0 gives an empty bar instead of a division by zero.
    const float wanted = staminaLevel > 0.0f ? staminaInternal / staminaLevel * full : 0.0f;
    w = math::SmoothDamp(w, wanted, meterFillSpeed, dt, dt, 1.0f);
    // Keeps the x scale just above zero when stamina is spent, and stops the smoothing from
    // pushing the bar past the frame.
    w = math::Clamp(w, 0.001f, full);
    fill.transform().SetLocalScale(Vec3(w, 1.0f, 1.0f));
}

// --- [Look] --------------------------------------------------------------------------------------

void Velmor::RotateCamera(Vec2 angles, bool snap)
{
    // Without snap, LookUpdate eases the view towards this target. With snap the smoothed angles
    // are moved too, leaving no distance to ease over. Either way the transforms turn in the next
    // LookUpdate, which also limits the pitch and, outside Traditional mode, sets it back to
    // level.
    targetAngles = Vec3(angles.x, angles.y, 0.0f);
    if (snap)
        smoothedAngles = targetAngles;
}

void Velmor::LookUpdate(float dt, Input& input)
{
    // Cleared first because Retro mode never writes the pitch input, which would otherwise keep
    // its value from an earlier frame.
    mouseYInput = 0.0f;
    mouseXInput = 0.0f;
    const float fov = playerCamera ? playerCamera->fieldOfView : restFieldOfView;
    const bool invertX = mouseInputInversion == MouseInversion::X || mouseInputInversion == MouseInversion::Both;
    const bool invertY = mouseInputInversion == MouseInversion::Y || mouseInputInversion == MouseInversion::Both;
    const float signX = invertX ? -1.0f : 1.0f;
    const float signY = invertY ? -1.0f : 1.0f;

    float yaw = 0.0f;
    if (cameraInputMethod == CameraInputMode::Retro)
        yaw = input.GetAxis("Horizontal") * signX;
    else if (touchControlsEnabled)
    {
        // Per pixel dragged this frame, not per second.
        const Vec2 drag = ftf ? ftf->TouchDist : Vec2(0.0f);
        // With the default sensitivity of 10 and the field of view at rest, a sideways drag of 8
        // becomes a yaw input of 2 and turns the target by 20 degrees.
        mouseYInput = drag.y * 0.25f * signY;
        yaw = drag.x * 0.25f * signX;
    }
    else
    {
        mouseYInput = input.GetAxis("Mouse Y") * signY;
        yaw = input.GetAxis("Mouse X") * signX;
    }
    mouseXInput = yaw;

    // Target and smoothed angles wrap together, so the smoothing sees no jump.
    for (int axis : {1, 0})
    {
        // A target of 185 with a smoothed angle of 170 becomes -175 and -190, so the 15 degrees
        // still to go are unchanged. This runs before the new input is added, so the target may
        // lie outside the range until the next call.
        if (targetAngles[axis] > 180.0f)
        {
            targetAngles[axis] -= 360.0f;
            smoothedAngles[axis] -= 360.0f;
        }
        else if (targetAngles[axis] < -180.0f)
        {
            targetAngles[axis] += 360.0f;
            smoothedAngles[axis] += 360.0f;
        }
    }

    // A view wider than at rest raises the sensitivity and a narrower one lowers it. With the
    // defaults a full sprint widens 60 to 65 degrees, which gives 10 + (-5 * 1 / -6), about 10.83.
    const float sensitivity = mouseSensitivity + (restFieldOfView - fov) * fOVToMouseSensitivity / -6.0f;
    targetAngles.y += yaw * sensitivity;
    if (cameraInputMethod == CameraInputMode::Traditional)
        targetAngles.x += mouseYInput * sensitivity;
    else
        targetAngles.x = 0.0f;
    const float halfRange = verticalRotationRange / 2.0f;
    // The default range of 170 allows 85 degrees up and down, which stops short of vertical so the
    // view cannot tip over. Only the target is clamped; the smoothed pitch follows it.
    targetAngles.x = math::Clamp(targetAngles.x, -halfRange, halfRange);

    smoothedAngles = math::SmoothDamp(smoothedAngles, targetAngles, smoothedAnglesSpeed, cameraSmoothing / 100.0f, dt);

    // A positive rotation about the right axis tilts the view down, so pitch goes in negated.
    if (playerCamera)
        playerCamera->transform().SetLocalEulerAngles(Vec3(-smoothedAngles.x + startEulerAngles.x, 0.0f, 0.0f));
    // Yaw turns the whole object while pitch turns only the camera, so looking up or down never
    // tilts the body. Both are offsets from startEulerAngles, so a target of zero is the starting
    // direction.
    transform().SetLocalEulerAngles(Vec3(0.0f, smoothedAngles.y + startEulerAngles.y, 0.0f));
}

// --- [Camera shake] ------------------------------------------------------------------------------

CameraShakeRoutine Velmor::CameraShake(float Duration, float Magnitude)
{
    return ShakeRoutine(ComponentRef<Velmor>(this), Duration, Magnitude);
}

// Holds a handle, not `this`: whoever runs the routine may outlive the controller.
Routine Velmor::ShakeRoutine(ComponentRef<Velmor> self, float duration, float magnitude)
{
    float elapsed = 0.0f;
    // Clearing enableCameraShake ends a running shake early. The loop then falls through to the
    // code that puts the camera back at rest.
    while (self && elapsed < duration && self->enableCameraShake)
    {
        const int a = Random::Range(-1, 1);
        const int b = Random::Range(-1, 1);
        if (self->playerCamera)
        {
            Transform& cam = self->playerCamera->transform();
            // Offsets are taken from the rest position, not from where the camera is now, so
            // repeated shakes cannot make it drift.
            const Vec3 wanted = self->cameraRestLocalPosition +
                                Vec3(magnitude * static_cast<float>(a), magnitude * static_cast<float>(b), 0.0f);
            cam.SetLocalPosition(math::MoveTowards(cam.localPosition(), wanted, magnitude * 2.0f));
        }
        co_await WaitSecondsUnscaled{0.001};
        // The controller may have been destroyed during the wait, so the handle is tested again
        // before use. After the next-frame wait the loop condition does the same test.
        if (!self)
            co_return;
        elapsed += self->engine().time.deltaTime;
        co_await NextFrame{};
    }
    if (self && self->playerCamera)
        self->playerCamera->transform().SetLocalPosition(self->cameraRestLocalPosition);
}

// --- [Field of view] -----------------------------------------------------------------------------

void Velmor::FieldOfViewKick(float dt)
{
    const float k = advanced.FOVKickAmount;
    if (k <= 0.0f || !playerCamera)
        return;
    Camera& cam = *playerCamera;
    // FOVKickAmount is half the widening, so the default 2.5 turns a rest view of 60 into 65
    // degrees.
    const float sprintFov = restFieldOfView + 2.0f * k;
    if (!sprintActive || isCrouching || cam.fieldOfView == sprintFov - 0.01f)
    {
        // Widening and return share fovRef, so letting go of sprint halfway carries on from the
        // current rate of change without a jerk.
        if (cam.fieldOfView != restFieldOfView)
            cam.fieldOfView =
                math::SmoothDamp(cam.fieldOfView, restFieldOfView, advanced.fovRef, advanced.changeTime * 0.5f, dt);
        return;
    }
    // Sprinting without real movement, such as against a wall, does not widen the view; it stays
    // as it is. The axes are tested separately, so 0.4 on both is still too slow.
    const Vec3 v = fps_Rigidbody->velocity();
    if (std::fabs(v.x) > 0.5f || std::fabs(v.z) > 0.5f)
        cam.fieldOfView = math::SmoothDamp(cam.fieldOfView, sprintFov, advanced.fovRef, advanced.changeTime, dt);
}

// --- [Head] --------------------------------------------------------------------------------------

void Velmor::HeadUpdate(float dt)
{
    RigidBody& body = *fps_Rigidbody;
    const Vec3 position = body.position();
    // Speed comes from the distance really covered, so a body that is blocked does not bob. dt
    // must not be zero.
    const Vec3 vel = (position - lastBodyPosition) / dt;
    // Landing from -6 m/s gives a change of +6. From rest the spring speed becomes -6 * 0.8 =
    // -4.8, and with a step of 0.02 s the offset becomes -0.096, a dip.
    const float dvy = (vel - lastBodyVelocity).y;
    lastBodyPosition = position;
    lastBodyVelocity = vel;

    // The landing spring: a sudden change of vertical speed dips the head, which springs back.
    landingOffsetSpeed = (landingOffsetSpeed - dvy - landingOffset * landingStiffness) * landingDamping;
    // Stiffness and damping act once per step without dt, so the feel of the spring depends on the
    // length of the fixed step.
    landingOffset = math::Clamp(landingOffset + landingOffsetSpeed * dt, -0.3f, 0.3f);
    if (std::fabs(landingOffsetSpeed) < landingSpeedRest && std::fabs(landingOffset) < landingOffsetRest)
        landingOffsetSpeed = landingOffset = 0.0f;

    // The bob cycle follows distance walked, slowed a little at higher speeds.
    const float hs = glm::length(Vec2(vel.x, vel.z));
    // With the defaults, 4 m/s advances the phase by about 1.21 per second and 8 m/s by about
    // 1.57, so doubling the speed does not double the step rate. A larger headbobFrequency slows
    // the cycle, and it must not be zero.
    bobPhase += (dt / headbobFrequency) * (hs / (hs * headbobFrequency * 2.0f / 10.0f + 1.0f));
    const float pi = std::numbers::pi_v<float>;
    // Both waves repeat once per unit of phase. The height uses the square of the first, so it
    // rises twice per cycle, matching the footsteps that fall every 0.5.
    const float a = std::sin(2.0f * pi * bobPhase);
    const float b = std::sin((2.0f * bobPhase + 0.5f) * pi);

    // A dip gives a positive pitch, which tilts the view down. Step-up lifts are excluded so that
    // climbing stairs does not make the head nod.
    float pitch = -landingOffset;
    if (advanced.stairMiniHop)
        pitch = 0.0f;
    else if (jumpLandIntensity > 0.0f)
        pitch = -landingOffset * jumpLandIntensity * 5.5f;

    float x = 0.0f, y = 0.0f, roll = 0.0f;
    if (grounded)
    {
        // The bob fades in over a second of walking but is gone within two steps of stopping. In
        // the air the weight keeps its value and the offsets stay zero.
        bobWeight = hs < 0.1f ? math::MoveTowards(bobWeight, 0.0f, 0.5f) : math::MoveTowards(bobWeight, 1.0f, dt);
        const float halfA = 0.5f * a;
        y = landingOffset * (jumpLandIntensity / 10.0f) +
            (hs * 0.3f + 1.0f) * bobWeight * halfA * halfA * (headbobHeight / 10.0f);
        x = -b * bobWeight * (headbobSideMovement / 10.0f);
        roll = b * bobWeight * (headbobSwayAngle / 10.0f);
    }

    // Returning only here matters: bobPhase has already advanced, and SoundUpdate times the
    // footsteps by it even when head bob is off.
    if (!useHeadbob || !head)
        return;
    Transform& h = *head;
    Vec3 rest = headRestLocalPosition;
    // Replaces the stored rest height with half the capsule's current height, so the head comes
    // down as the capsule shrinks.
    if (snapHeadjointToCapsul)
        rest.y = CapsuleHeight() * 0.5f * h.localScale().y;
    const Vec3 target = rest + Vec3(x, y, 0.0f);
    // A moving body's head may travel up to 0.5 per step and so keeps up with the bob; at rest it
    // settles smoothly instead.
    if (glm::length(body.velocity()) > 0.1f)
        h.SetLocalPosition(math::MoveTowards(h.localPosition(), target, 0.5f));
    else
        h.SetLocalPosition(math::SmoothDamp(h.localPosition(), target, headSettleSpeed, 0.15f, dt));
    h.SetLocalEulerAngles(Vec3(pitch, 0.0f, roll));
}

// --- [Sounds] ------------------------------------------------------------------------------------

void Velmor::PlayClip(const AssetRef<AudioClip>& clip)
{
    if (clip && sfxSource)
        sfxSource->PlayOneShot(clip, Volume / 10.0f);
}

void Velmor::PlayRandomClip(const std::vector<AssetRef<AudioClip>>& clips)
{
    // An empty list has no valid index to draw. The upper bound of Range is exclusive, so the size
    // can be passed as it is.
    if (clips.empty())
        return;
    PlayClip(clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))]);
}

void Velmor::SoundUpdate()
{
    // HeadUpdate must run first in the step, as it advances bobPhase. Each sound then sets the
    // next threshold half a cycle ahead.
    const bool stepDue = bobPhase > nextFootstepCycle;
    if (fsmode == FootstepMode::Static)
        StaticStepSounds(stepDue);
    else
        DynamicStepSounds(stepDue);
}

void Velmor::StaticStepSounds(bool stepDue)
{
    if (!grounded)
    {
        if (wasGroundedLastStep)
            PlayClip(jumpSound); // take-off
        wasGroundedLastStep = false;
        return;
    }
    if (!wasGroundedLastStep)
    {
        PlayClip(landSound);
        // Restarts the count, so a footstep does not follow right on the landing sound: landing at
        // phase 3.2 puts the next step after 3.7.
        nextFootstepCycle = bobPhase + 0.5f;
    }
    else if (stepDue)
    {
        nextFootstepCycle = bobPhase + 0.5f;
        const auto i = static_cast<size_t>(Random::Range(0, static_cast<int>(footStepSounds.size())));
        // Also covers an empty list, for which no index passes.
        if (i < footStepSounds.size())
            PlayClip(footStepSounds[i]);
    }
    wasGroundedLastStep = true;
}

std::vector<AssetRef<AudioClip>> Velmor::SurfaceClipSet(const Collider& ground) const
{
    const DynamicFootStep& d = dynamicFootstep;
    // Surface kinds in the order they are tried.
    const std::array<const std::vector<AssetRef<AudioClip>>*, 7> sets = {
        &d.woodClipSet,           &d.grassClipSet, &d.metalAndGlassClipSet, &d.rockAndConcreteClipSet,
        &d.dirtAndGravelClipSet, &d.mudClipSet,   &d.customClipSet};
    // Pairs lists and sets by index, so their orders must agree. A kind whose clip set is empty is
    // passed over even if the surface matches; with no usable kind the general footstep sounds are
    // returned.
    auto match = [&](const auto& lists, const void* surface) {
        for (size_t k = 0; k < sets.size(); ++k)
            if (!lists[k]->empty() && Contains(*lists[k], surface) && !sets[k]->empty())
                return *sets[k];
        return footStepSounds;
    };
    if (d.materialMode == DynamicFootStep::SurfaceMatchMode::Material)
    {
        const auto* renderer = ground.gameObject().GetComponent<MeshRenderer>();
        // Ground without a renderer has no material to compare, so the clips of the previous
        // surface stay in use.
        if (!renderer)
            return d.currentClipSet;
        const std::array<const std::vector<std::shared_ptr<Material>>*, 7> lists = {
            &d.woodMat,           &d.grassMat, &d.metalAndGlassMat, &d.rockAndConcreteMat,
            &d.dirtAndGravelMat, &d.mudMat,   &d.customMat};
        return match(lists, renderer->sharedMaterial().get());
    }
    const std::array<const std::vector<AssetRef<PhysicsMaterial>>*, 7> lists = {
        &d.woodPhysMat,           &d.grassPhysMat, &d.metalAndGlassPhysMat, &d.rockAndConcretePhysMat,
        &d.dirtAndGravelPhysMat, &d.mudPhysMat,   &d.customPhysMat};
    return match(lists, ground.sharedMaterial());
}

void Velmor::DynamicStepSounds(bool stepDue)
{
    RaycastHit hit;
    // The ray has no length limit, so it finds the surface below even in mid-air, and grounded
    // alone decides whether the player is standing.
    const bool found = Physics::World(scene()).Raycast(transform().position(), math::down, hit, INFINITY,
                                                       Layers::DefaultRaycastLayers, QueryTriggers::Ignore);
    if (!found)
    {
        dynamicFootstep.currentClipSet = footStepSounds;
        if (grounded && wasGroundedLastStep)
        {
            if (!stepDue)
                return;
            nextFootstepCycle = bobPhase + 0.5f;
            const auto i = static_cast<size_t>(Random::Range(0, static_cast<int>(footStepSounds.size())));
            if (i < footStepSounds.size())
            {
                PlayClip(footStepSounds[i]);
                // The clip just played goes to the front, so the list keeps every clip.
                std::swap(footStepSounds[i], footStepSounds[0]);
            }
            return;
        }
        // Only airborne and just-landed cases get here, so no footstep can be due.
        StaticStepSounds(false); // landing and take-off as in the static mode
        return;
    }

    dynamicFootstep.currentClipSet = SurfaceClipSet(*hit.collider);
    const std::vector<AssetRef<AudioClip>>& clips = dynamicFootstep.currentClipSet;
    if (grounded)
    {
        // With a surface found, landing and take-off draw from its clips too; landSound and
        // jumpSound are not used.
        if (!wasGroundedLastStep)
        {
            PlayRandomClip(clips);
            nextFootstepCycle = bobPhase + 0.5f;
        }
        else if (stepDue)
        {
            nextFootstepCycle = bobPhase + 0.5f;
            PlayRandomClip(clips);
        }
        wasGroundedLastStep = true;
        return;
    }
    if (wasGroundedLastStep)
        PlayRandomClip(clips);
    wasGroundedLastStep = false;
}
} // namespace ft
