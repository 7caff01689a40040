/*
 * Moves a character by its own velocity, one StepMotor call per physics step, or per frame when
 * `moveInFixedStep` is off. A step steers the planar velocity, adds gravity and jumping, carries
 * the body along with its platform, then calls the controller's Move. During that move
 * OnControllerColliderHit fills in the ground normal and the touched platform, from which the step
 * decides whether the body fell or landed. Velocity is then rebuilt from the distance really
 * covered, and the foot point is stored relative to the platform for the next step's carry.
 */
#include "player/CharacterMotor.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace ft
{
namespace
{
using Mode = CharacterMotor::PlatformTransferMode;

Vec3 Planar(const Vec3& v) { return Vec3(v.x, 0.0f, v.z); }

Vec3 Project(const Vec3& v, const Vec3& onto)
{
    // `d` is a squared length, so dividing by it makes normalizing `onto` unnecessary; a near-zero
    // `onto` gives zero instead of a division by zero.
    const float d = glm::dot(onto, onto);
    return d > 1e-12f ? onto * (glm::dot(v, onto) / d) : Vec3(0.0f);
}

// Turns `from` toward `to` by the share t of the angle between them, lengths blended; a zero
// vector on either side has no direction to turn toward, so the vectors are blended straight.
Vec3 SlerpVector(const Vec3& from, const Vec3& to, float t)
{
    const float la = math::Magnitude(from), lb = math::Magnitude(to);
    if (la < 1e-6f || lb < 1e-6f)
        return from + (to - from) * t;
    // The turn is a rotation from identity taken to share t: from straight up to a normal tilted
    // 60 degrees, t = 0.5 gives a direction tilted 30 degrees.
    const Quat turn = math::Slerp(Quat(1.0f, 0.0f, 0.0f, 0.0f), math::FromToRotation(from, to), t);
    return math::Normalized(turn * from) * (la + (lb - la) * t);
}
} // namespace

void CharacterMotor::CharacterMotorMovement::Describe(TypeBuilder<CharacterMotorMovement>& type)
{
    using M = CharacterMotorMovement;
    // Only the tuning values are registered; running state such as `velocity` and `hitPoint` stays
    // out.
    type.Field("maxForwardSpeed", &M::maxForwardSpeed)
        .Field("maxSidewaysSpeed", &M::maxSidewaysSpeed)
        .Field("maxBackwardsSpeed", &M::maxBackwardsSpeed)
        .Field("slopeSpeedMultiplier", &M::slopeSpeedMultiplier)
        .Field("maxGroundAcceleration", &M::maxGroundAcceleration)
        .Field("maxAirAcceleration", &M::maxAirAcceleration)
        .Field("gravity", &M::gravity)
        .Field("maxFallSpeed", &M::maxFallSpeed);
}

void CharacterMotor::CharacterMotorJumping::Describe(TypeBuilder<CharacterMotorJumping>& type)
{
    using J = CharacterMotorJumping;
    type.Field("enabled", &J::enabled)
        .Field("baseHeight", &J::baseHeight)
        .Field("extraHeight", &J::extraHeight)
        .Field("perpAmount", &J::perpAmount)
        .Field("steepPerpAmount", &J::steepPerpAmount);
}

void CharacterMotor::CharacterMotorMovingPlatform::Describe(TypeBuilder<CharacterMotorMovingPlatform>& type)
{
    using P = CharacterMotorMovingPlatform;
    type.Field("enabled", &P::enabled).Field("movementTransfer", &P::movementTransfer);
}

void CharacterMotor::CharacterMotorSliding::Describe(TypeBuilder<CharacterMotorSliding>& type)
{
    using S = CharacterMotorSliding;
    type.Field("enabled", &S::enabled)
        .Field("slidingSpeed", &S::slidingSpeed)
        .Field("sidewaysControl", &S::sidewaysControl)
        .Field("speedControl", &S::speedControl);
}

void CharacterMotor::Describe(TypeBuilder<CharacterMotor>& type)
{
    // StepMotor depends on this handler running during Move: without it `groundNormal` stays zero
    // and the body counts as falling.
    type.Field("movement", &CharacterMotor::movement)
        .Field("jumping", &CharacterMotor::jumping)
        .Field("movingPlatform", &CharacterMotor::movingPlatform)
        .Field("sliding", &CharacterMotor::sliding)
        .Handler("OnControllerColliderHit", &CharacterMotor::OnControllerColliderHit);
}

void CharacterMotor::OnCreate()
{
    bodyController = GetComponent<CharacterController>();
    bodyTransform = &transform();
    if (!bodyController)
        Log::Warning("CharacterMotor on '" + name() + "': no CharacterController on the object; it cannot move");
}

float CharacterMotor::Now() const
{
    // Jump times are compared with each other, so they must all come from the clock of the step
    // that is running.
    const Time& t = engine().time;
    return static_cast<float>(t.inFixedTimeStep ? t.fixedTime : t.time);
}

void CharacterMotor::OnFixedUpdate(float dt)
{
    CharacterMotorMovingPlatform& p = movingPlatform;
    if (p.enabled)
    {
        if (p.activePlatform)
        {
            // Velocity is how far the foot point moved between two matrices, so a turning platform
            // counts too: 0.1 m in 0.02 s gives 5 m/s. A platform just taken over is skipped once,
            // because its stored matrix dates from the middle of a step. This runs before
            // StepMotor so that a take-off in the same step inherits the fresh value.
            if (!p.newPlatform && dt > 0.0f)
                p.platformVelocity = (math::TransformPoint(p.activePlatform->localToWorldMatrix(), p.activeLocalPoint) -
                                      math::TransformPoint(p.lastMatrix, p.activeLocalPoint)) /
                                     dt;
            p.lastMatrix = p.activePlatform->localToWorldMatrix();
            p.newPlatform = false;
        }
        else
            p.platformVelocity = Vec3(0.0f);
    }
    if (moveInFixedStep)
        StepMotor(dt);
}

void CharacterMotor::OnUpdate(float dt)
{
    if (!moveInFixedStep)
        StepMotor(dt);
}

void CharacterMotor::StepMotor(float dt)
{
    // The step divides by dt further down, so a zero dt must stop here.
    if (!bodyController || !bodyTransform || dt <= 0.0f)
        return;
    // Moves and messages run other components' code, which may destroy this one; `self` is what
    // reveals that afterwards.
    ComponentRef<CharacterMotor> self(this);
    CharacterController& controller = *bodyController;
    Transform& body = *bodyTransform;

    Vec3 v = SteerVelocity(movement.velocity, dt);
    v = ApplyFallAndJump(v, dt);

    if (RidesPlatform())
        CarryWithPlatform();
    if (!self || !bodyController)
        return;

    // Taken after the platform carry, so the ride is not counted in the velocity measured below.
    const Vec3 p0 = body.position();
    Vec3 offset = v * dt;
    // The downward reach is at least the planar distance, enough to follow a 45-degree descent. At
    // 3 m/s and dt 0.02 the body covers 0.06 m, so a step offset of 0.3 wins.
    const float push = std::max(controller.stepOffset, math::Magnitude(Planar(offset)));
    if (grounded)
        offset.y -= push; // stays glued to the ground going down slopes and steps

    // Cleared just before the move because the hit handler refills them during it; values still
    // empty afterwards mean no ground was touched.
    movingPlatform.hitPlatform = nullptr;
    groundNormal = Vec3(0.0f);
    movement.collisionFlags = controller.Move(offset);
    if (!self || !bodyController)
        return; // something the move touched took the body away

    // Copied only after the move, so each hit within a move is compared with the previous move's
    // point and normal.
    movement.lastHitPoint = movement.hitPoint;
    previousGroundNormal = groundNormal;

    if (movingPlatform.enabled && movingPlatform.hitPlatform &&
        movingPlatform.hitPlatform.get() != movingPlatform.activePlatform.get())
    {
        // Any collider hit as ground becomes the platform; one that stands still simply measures
        // zero velocity. The reference is kept after leaving the ground, so landing on the same
        // platform again does not count as new.
        movingPlatform.activePlatform = movingPlatform.hitPlatform;
        movingPlatform.lastMatrix = movingPlatform.activePlatform->localToWorldMatrix();
        movingPlatform.newPlatform = true;
    }

    // Keep only as much of the asked-for planar speed as the move achieved: being pushed never
    // speeds the motor up sideways.
    const Vec3 asked = Planar(v);
    movement.velocity = (body.position() - p0) / dt;
    if (asked == Vec3(0.0f))
        movement.velocity = Vec3(0.0f, movement.velocity.y, 0.0f);
    else
    {
        // Share of the asked speed achieved along the asked direction. Asked (3, 0, 0) and
        // achieved (1.5, 0, 1): 4.5 / 9 = 0.5, so 1.5 m/s is kept along x and the sideways
        // deflection is dropped.
        const float kept = std::clamp(glm::dot(Planar(movement.velocity), asked) / glm::dot(asked, asked), 0.0f, 1.0f);
        movement.velocity = asked * kept + Vec3(0.0f, movement.velocity.y, 0.0f);
    }
    if (movement.velocity.y < v.y - 0.001f)
    {
        if (movement.velocity.y < 0.0f)
            movement.velocity.y = v.y; // a downward push (the glue, a ledge) is not a fall speed
        else
            jumping.holdingJumpButton = false; // the head hit something: no extra height
    }

    // Near-vertical walls do not count as ground, but slopes beyond the slope limit do: the body
    // is then grounded and slides.
    const bool groundFound = groundNormal.y > 0.01f;
    if (grounded && !groundFound)
    {
        grounded = false;
        if (TransfersPlatformVelocity())
        {
            // The velocity is handed over before OnFall is sent, so listeners see the finished
            // state.
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        Messages::Send(gameObject(), "OnFall", {}, Receiver::Optional);
        if (!self || !bodyTransform)
            return;
        body.SetPosition(body.position() + math::up * push); // the glue found nothing: undo it
    }
    else if (!grounded && groundFound)
    {
        grounded = true;
        jumping.jumping = false;
        // The routine receives a reference rather than using `this`, since it can outlive the
        // motor while it waits.
        StartRoutine(SubtractNewPlatformVelocity(self));
        Messages::Send(gameObject(), "OnLand", {}, Receiver::Optional);
        if (!self || !bodyTransform || !bodyController)
            return;
    }

    if (RidesPlatform())
    {
        const CharacterController& cc = *bodyController;
        CharacterMotorMovingPlatform& p = movingPlatform;
        // The anchor is the centre of the capsule's lower sphere: centre 1, height 2 and radius
        // 0.5 put it 0.5 m above the body's position.
        p.activeGlobalPoint = body.position() + math::up * (cc.center.y - cc.height * 0.5f + cc.radius);
        p.activeLocalPoint = p.activePlatform->InverseTransformPoint(p.activeGlobalPoint);
        p.activeGlobalRotation = body.rotation();
        p.activeLocalRotation = glm::inverse(p.activePlatform->rotation()) * p.activeGlobalRotation;
    }
}

void CharacterMotor::CarryWithPlatform()
{
    CharacterMotorMovingPlatform& p = movingPlatform;
    ComponentRef<CharacterMotor> self(this);
    // Where the anchor is now minus where it was at the end of the last step, which is the
    // platform's motion in between. Going through Move keeps walls solid during the ride.
    const Vec3 moveDistance = p.activePlatform->TransformPoint(p.activeLocalPoint) - p.activeGlobalPoint;
    if (moveDistance != Vec3(0.0f))
        bodyController->Move(moveDistance);
    if (!self || !bodyTransform || !p.activePlatform)
        return;
    const Quat newGlobalRotation = p.activePlatform->rotation() * p.activeLocalRotation;
    const Quat rotationDiff = newGlobalRotation * glm::inverse(p.activeGlobalRotation);
    // Only the turn about the vertical is passed on, so a tilting platform does not tip the body.
    // Angles above 180 become the short way round: 350 turns into -10.
    float yaw = math::ToEuler(rotationDiff).y;
    if (yaw > 180.0f)
        yaw -= 360.0f;
    if (yaw != 0.0f)
        bodyTransform->Rotate(Vec3(0.0f, yaw, 0.0f));
}

Vec3 CharacterMotor::SteerVelocity(Vec3 v, float dt)
{
    if (!controlEnabled)
        inputMoveDirection = Vec3(0.0f);

    Vec3 wanted;
    if (grounded && IsGroundSteep())
    {
        // Downhill at sliding speed, with some control along the slope and more across it.
        const Vec3 downhill = math::Normalized(Planar(groundNormal));
        // Input is split into parts along and across the slope. With the default values, no input
        // slides at 15 m/s, full input uphill slows that to (1 - 0.4) * 15 = 9, and full input
        // downhill gives 21.
        const Vec3 along = Project(inputMoveDirection, downhill);
        wanted = (downhill + along * sliding.speedControl + (inputMoveDirection - along) * sliding.sidewaysControl) *
                 sliding.slidingSpeed;
    }
    else
        wanted = WantedPlanarVelocity();

    if (movingPlatform.enabled && movingPlatform.movementTransfer == Mode::PermaTransfer)
    {
        // The inherited velocity joins the target, so steering does not brake it away in the air;
        // the next ground hit zeroes it. Its vertical part is left to gravity.
        wanted += movement.frameVelocity;
        wanted.y = 0.0f;
    }

    // In the air the vertical speed is removed here so that it uses up none of the acceleration
    // limit; ApplyFallAndJump takes it back from `movement.velocity`.
    if (grounded)
        wanted = AlignToGround(wanted, groundNormal);
    else
        v.y = 0.0f;

    // Largest change for one step: 30 m/s² at dt 0.02 allows 0.6 m/s, so going from rest to 3 m/s
    // takes five steps.
    const float limit = (grounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration) * dt;
    Vec3 change = wanted - v;
    if (math::Magnitude(change) > limit)
        change = math::Normalized(change) * std::max(limit, 0.0f);
    // Without control, a grounded body still brakes toward zero input, while an airborne one keeps
    // its momentum.
    if (grounded || controlEnabled)
        v += change;
    // Aligning to an uphill slope gives an upward speed; it is dropped, and the climb is left to
    // the controller's move.
    if (grounded)
        v.y = std::min(v.y, 0.0f);
    return v;
}

Vec3 CharacterMotor::ApplyFallAndJump(Vec3 v, float dt)
{
    CharacterMotorJumping& j = jumping;
    const float now = Now();
    if (!(inputJump && controlEnabled))
    {
        // Releasing the button also forgets a pending press, so a jump asked for in the air needs
        // the button still down on landing.
        j.holdingJumpButton = false;
        j.lastButtonDownTime = -100.0f;
    }
    if (inputJump && j.lastButtonDownTime < 0.0f && controlEnabled)
        j.lastButtonDownTime = now;

    if (grounded)
        v.y = std::min(0.0f, v.y) - movement.gravity * dt;
    else
    {
        v.y = movement.velocity.y - movement.gravity * dt;
        // Launch speed held constant covers the extra height in `extraHeight / launch` seconds:
        // with the defaults, 4.1 / 4.43, or about 0.93 s.
        const float launch = LaunchSpeedForHeight(j.baseHeight);
        // While held, gravity is cancelled along the jump for as long as the extra height takes.
        if (j.jumping && j.holdingJumpButton && launch > 0.0f && now < j.lastStartTime + j.extraHeight / launch)
            v += j.jumpDir * movement.gravity * dt;
        v.y = std::max(v.y, -movement.maxFallSpeed);
    }

    if (grounded)
    {
        // A press counts for 0.2 s: one at 10.00 still jumps if the body is grounded at 10.15, but
        // not at 10.25. Holding the button through a longer jump therefore does not start another.
        if (j.enabled && controlEnabled && now - j.lastButtonDownTime < 0.2f)
        {
            // Cleared before the move so that this step's downward glue does not cancel the
            // take-off.
            grounded = false;
            j.jumping = true;
            j.lastStartTime = now;
            j.lastButtonDownTime = -100.0f;
            j.holdingJumpButton = true;
            j.jumpDir = SlerpVector(math::up, groundNormal, IsGroundSteep() ? j.steepPerpAmount : j.perpAmount);
            // Gravity and slope speed are wiped first, so the jump gets its full launch speed;
            // planar speed is kept.
            v.y = 0.0f;
            v += j.jumpDir * LaunchSpeedForHeight(j.baseHeight);
            if (TransfersPlatformVelocity())
            {
                movement.frameVelocity = movingPlatform.platformVelocity;
                v += movingPlatform.platformVelocity;
            }
            Messages::Send(gameObject(), "OnJump", {}, Receiver::Optional);
            return v;
        }
        j.holdingJumpButton = false;
    }
    return v;
}

Vec3 CharacterMotor::WantedPlanarVelocity() const
{
    const Transform& body = *bodyTransform;
    const Vec3 local = body.InverseTransformDirection(inputMoveDirection);
    float speed = SpeedLimitToward(local);
    if (grounded)
    {
        // The slope angle is read from the last achieved velocity, not the ground normal: a unit y
        // of 0.5 means climbing at 30 degrees. The clamp keeps rounding from pushing asin out of
        // its range.
        const float rise = std::clamp(math::Normalized(movement.velocity).y, -1.0f, 1.0f);
        speed *= movement.slopeSpeedMultiplier.Evaluate(std::asin(rise) * 57.29578f);
    }
    // The direction keeps its length, so half-strength input gives half the speed limit.
    return body.TransformDirection(local * speed);
}

float CharacterMotor::SpeedLimitToward(const Vec3& localDirection) const
{
    if (localDirection == Vec3(0.0f))
        return 0.0f;
    const float along = localDirection.z > 0.0f ? movement.maxForwardSpeed : movement.maxBackwardsSpeed;
    const float side = movement.maxSidewaysSpeed;
    const Vec3 u = math::Normalized(Planar(localDirection));
    if (u == Vec3(0.0f))
        return 0.0f;
    // An ellipse with the sideways limit across and the forward (or backward) limit along. A zero
    // limit flattens it to the other axis alone.
    if (side <= 0.0f || along <= 0.0f)
    {
        if (side <= 0.0f && along <= 0.0f)
            return 0.0f;
        if (side <= 0.0f)
            return std::abs(u.x) < 1e-6f ? along : 0.0f;
        return std::abs(u.z) < 1e-6f ? side : 0.0f;
    }
    // Squash the ellipse to a circle, normalize, then stretch it back. Forward 3, sideways 2,
    // heading 45 degrees: e = 1.5, t = (0.832, 0, 0.555), stretched length 1.177, times 2 gives
    // 2.35 m/s.
    const float e = along / side;
    const Vec3 t = math::Normalized(Vec3(u.x, 0.0f, u.z / e));
    return math::Magnitude(Vec3(t.x, 0.0f, t.z * e)) * side;
}

Vec3 CharacterMotor::AlignToGround(const Vec3& w, const Vec3& n)
{
    // The first cross product is horizontal and square to the heading; the second lies in the
    // ground plane with the heading unchanged. For w = (0, 0, 2) and n = (0, 0.8, -0.6) the result
    // is (0, 1.2, 1.6), still 2 m/s.
    const Vec3 sideways = glm::cross(math::up, w);
    return math::Normalized(glm::cross(sideways, n)) * math::Magnitude(w);
}

float CharacterMotor::LaunchSpeedForHeight(float height) const
{
    // From v² = 2gh: 1 m at 9.81 needs about 4.43 m/s. A negative product gives 0 instead of NaN.
    return std::sqrt(std::max(0.0f, 2.0f * height * movement.gravity));
}

bool CharacterMotor::IsGroundSteep() const
{
    const float limit = bodyController ? bodyController->slopeLimit : 90.0f;
    // A steeper slope has a smaller normal y: a limit of 45 degrees is 0.707, so a normal y of 0.6
    // is too steep. Ground exactly at the limit counts as steep.
    return groundNormal.y <= std::cos(limit * 0.017453292f);
}

bool CharacterMotor::RidesPlatform() const
{
    return movingPlatform.enabled && (grounded || movingPlatform.movementTransfer == Mode::PermaLocked) &&
           movingPlatform.activePlatform;
}

bool CharacterMotor::TransfersPlatformVelocity() const
{
    return movingPlatform.enabled && (movingPlatform.movementTransfer == Mode::InitTransfer ||
                                      movingPlatform.movementTransfer == Mode::PermaTransfer);
}

void CharacterMotor::OnControllerColliderHit(ControllerColliderHit hit)
{
    // Only hits from a downward move count, and since the normal starts each move at zero, the
    // flattest surface touched wins.
    if (hit.normal.y > 0.0f && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0.0f)
    {
        // A hit at the same point as last time keeps the old normal (an edge reports a rounded one).
        if (math::SqrMagnitude(hit.point - movement.lastHitPoint) > 0.001f || previousGroundNormal == Vec3(0.0f))
            groundNormal = hit.normal;
        else
            groundNormal = previousGroundNormal;
        movingPlatform.hitPlatform = hit.collider ? &hit.collider->transform() : nullptr;
        movement.hitPoint = hit.point;
        movement.frameVelocity = Vec3(0.0f);
    }
}

// After a landing: the platform velocity inherited at take-off is taken out again, unless the body
// came down on a new platform and is still standing on it two physics steps later (by then the
// measured velocity has replaced it).
Routine CharacterMotor::SubtractNewPlatformVelocity(ComponentRef<CharacterMotor> self)
{
    if (!self || !self->TransfersPlatformVelocity())
        co_return;
    if (self->movingPlatform.newPlatform)
    {
        // The first fixed step after a takeover only records the matrix and the second measures
        // the velocity, hence two waits. Remembering the platform reveals whether the body has
        // changed to another meanwhile.
        const ComponentRef<Transform> platform = self->movingPlatform.activePlatform;
        co_await NextFixedStep{};
        co_await NextFixedStep{};
        if (!self)
            co_return;
        if (self->grounded && platform.get() == self->movingPlatform.activePlatform.get())
            co_return;
    }
    self->movement.velocity -= self->movingPlatform.platformVelocity;
}
} // namespace ft
