/*
 * Free functions for angles, bounded and eased steps, rotations and matrices, followed by the
 * larger methods of Curve and Bounds. The free functions keep no state: whatever has to last
 * between frames, such as the velocity of SmoothDamp, belongs to the caller and is updated through
 * a reference. The angle steps build on DeltaAngle, and the vector overloads share one template
 * per operation, so a change there reaches both vector sizes. FromEuler and ToEuler depend on the
 * same rotation order and have to be changed together.
 */
#include "engine/math/Math.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>

namespace ft::math
{
float DeltaAngle(float current, float target)
{
    // Repeat brings the difference into 0..360 and the upper half is folded to negative: 350 to 10
    // gives -340, then 20; 10 to 350 gives 340, then -20. A half turn stays +180.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta)
{
    // The last step lands exactly on the target instead of oscillating around it. A negative
    // maxDelta fails this test and moves away from the target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float MoveTowardsAngle(float current, float target, float maxDelta)
{
    // The result is not wrapped: 350 towards 10 by at most 15 gives 365. Once the target is in
    // reach it is returned as given, so the value may jump by a full turn.
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Takes the short way round and does not wrap either: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

Vec3 ClampMagnitude(const Vec3& v, float maxLength)
{
    float sq = SqrMagnitude(v);
    if (sq > maxLength * maxLength && sq > 0.0f)
        return v * (maxLength / std::sqrt(sq));
    return v;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal)
{
    // Dividing by the squared length lets callers pass a normal that is not unit length. A normal
    // close to zero defines no plane, so v comes back unchanged.
    float sq = SqrMagnitude(planeNormal);
    if (sq < epsilon)
        return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

float Angle(const Vec3& from, const Vec3& to)
{
    float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis)
{
    float unsignedAngle = Angle(from, to);
    // Parallel and opposite vectors have a zero cross product and count as positive, so opposite
    // ones give +180.
    float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

template <typename V> static V MoveTowardsVec(const V& current, const V& target, float maxDistanceDelta)
{
    V d = target - current;
    float sq = glm::dot(d, d);
    // The zero test keeps the division below from meeting a zero length. A negative step skips the
    // arrival test and moves away from the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistanceDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta)
{
    return MoveTowardsVec(current, target, maxDistanceDelta);
}
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta)
{
    return MoveTowardsVec(current, target, maxDistanceDelta);
}
Color MoveTowards(const Color& current, const Color& target, float maxDelta)
{
    // The step is a distance in RGBA space, alpha included, so the channels change in proportion
    // and arrive together.
    return Color::FromVec4(MoveTowardsVec(current.ToVec4(), target.ToVec4(), maxDelta));
}
Color Lerp(const Color& a, const Color& b, float t)
{
    t = Clamp01(t);
    return Color::FromVec4(a.ToVec4() + (b.ToVec4() - a.ToVec4()) * t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed)
{
    // Keeps omega finite when the caller passes a smoothing time of zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    // Speed is limited by shortening the gap the spring sees: maxSpeed 10 with smoothTime 0.3
    // allows a gap of 3, and the target is pulled in to match.
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step reached or passed the real target from either side. Stopping there with
    // zero velocity prevents overshoot and a swing back.
    if ((originalTarget - current > 0.0f) == (result > originalTarget))
    {
        result = originalTarget;
        velocity = 0.0f;
    }
    return result;
}

template <typename V>
static V SmoothDampVec(const V& current, V target, V& velocity, float smoothTime, float dt, float maxSpeed)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V change = current - target;
    V originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = glm::dot(change, change);
    // The length is limited rather than each component, so the direction of travel is kept.
    if (sq > maxChange * maxChange)
        change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    V temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    V result = target + (change + temp) * e;
    // A positive dot product means the result lies beyond the target as seen from the start.
    if (glm::dot(originalTarget - current, result - originalTarget) > 0.0f)
    {
        result = originalTarget;
        velocity = V(0.0f);
    }
    return result;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt, float maxSpeed)
{
    return SmoothDampVec(current, target, velocity, smoothTime, dt, maxSpeed);
}
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float dt, float maxSpeed)
{
    return SmoothDampVec(current, target, velocity, smoothTime, dt, maxSpeed);
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * deg2Rad, Normalized(axis)); }

Quat FromEuler(const Vec3& e)
{
    // Y, then X, then Z; an axis with no angle is the identity and is left out (agents turn
    // about Y alone every frame).
    auto half = [](float degrees) { return 0.5f * degrees * deg2Rad; };
    Quat q = identity;
    if (e.y != 0.0f)
        q = Quat(std::cos(half(e.y)), 0.0f, std::sin(half(e.y)), 0.0f);
    if (e.x != 0.0f)
        q = q * Quat(std::cos(half(e.x)), std::sin(half(e.x)), 0.0f, 0.0f);
    if (e.z != 0.0f)
        q = q * Quat(std::cos(half(e.z)), 0.0f, 0.0f, std::sin(half(e.z)));
    return q;
}

static float Wrap360(float a)
{
    a = std::fmod(a, 360.0f);
    if (a < 0.0f)
        a += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360 in float; this brings it back to 0.
    if (a >= 360.0f)
        a -= 360.0f;
    return a;
}

Vec3 ToEuler(const Quat& qIn)
{
    // R = Ry * Rx * Rz. Its third column is R*(0,0,1) and its second row gives pitch and roll.
    Quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q); // m[col][row]
    float sinPitch = -m[2][1];        // row 1, col 2 = -sin(x)
    sinPitch = math::Clamp(sinPitch, -1.0f, 1.0f);
    float pitch, yaw, roll;
    // Beyond about 89.7 degrees of pitch both arguments of each atan2 shrink towards zero, and yaw
    // and roll can no longer be told apart.
    if (std::fabs(sinPitch) < 0.99999f)
    {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(m[2][0], m[2][2]);  // sin(y)cos(x), cos(y)cos(x)
        roll = std::atan2(m[0][1], m[1][1]); // cos(x)sin(z), cos(x)cos(z)
    }
    else
    {
        // Gimbal lock: fold roll into yaw.
        pitch = sinPitch > 0 ? pi / 2 : -pi / 2;
        roll = 0.0f;
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(pitch * rad2Deg), Wrap360(yaw * rad2Deg), Wrap360(roll * rad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upwards)
{
    Vec3 f = Normalized(forwardIn);
    if (SqrMagnitude(f) < epsilon)
        return identity;
    Vec3 r = glm::cross(upwards, f);
    // `upwards` is parallel to the view direction, or zero, so another axis has to stand in.
    // Looking straight down with the default up, f.y is -1 and the x axis is used.
    if (SqrMagnitude(r) < epsilon)
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = Normalized(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to)
{
    // glm::rotation expects unit vectors.
    return glm::rotation(Normalized(from), Normalized(to));
}

float Angle(const Quat& a, const Quat& b)
{
    // q and -q are the same rotation, so the sign of the dot product is dropped to measure the
    // shorter turn.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(std::min(d, 1.0f)) * rad2Deg;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees)
{
    float angle = Angle(from, to);
    // Angle reports differences under about 0.16 degrees as 0, so the turn finishes exactly on
    // `to` and the division below is never by zero.
    if (angle == 0.0f)
        return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale)
{
    // Scaling the rotation's columns equals translation * rotation * scale without the full matrix
    // products.
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

Vec3 TransformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }
// With w = 0 the translation drops out, but scale still applies, so a unit direction may come back
// with another length.
Vec3 TransformDirection(const Mat4& m, const Vec3& d) { return Vec3(m * Vec4(d, 0.0f)); }
} // namespace ft::math

namespace ft
{
float Curve::Evaluate(float t) const
{
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    // Finds the first key later than t. The two end tests above leave t strictly inside the keys,
    // so this key and the one before it both exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& k1 = *it;
    const Key& k0 = *(it - 1);
    float span = k1.time - k0.time;
    if (span <= 0.0f)
        return k1.value;
    float u = (t - k0.time) / span;
    // Smoothstep weight: a quarter of the way from 0 to 10, u = 0.25 weighs 0.15625 and gives
    // 1.5625.
    return k0.value + (k1.value - k0.value) * (3.0f * u * u - 2.0f * u * u * u);
}

void Bounds::Encapsulate(const Vec3& p)
{
    // A default box is a point at the origin, so growing one from it always includes the origin.
    // Start from the first point instead.
    Vec3 mn = glm::min(Min(), p), mx = glm::max(Max(), p);
    *this = FromMinMax(mn, mx);
}
void Bounds::Encapsulate(const Bounds& b)
{
    Vec3 mn = glm::min(Min(), b.Min()), mx = glm::max(Max(), b.Max());
    *this = FromMinMax(mn, mx);
}
bool Bounds::Contains(const Vec3& p) const
{
    Vec3 mn = Min(), mx = Max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}
bool Bounds::Intersects(const Bounds& b) const
{
    Vec3 amn = Min(), amx = Max(), bmn = b.Min(), bmx = b.Max();
    // Boxes that only touch count as intersecting.
    return amn.x <= bmx.x && amx.x >= bmn.x && amn.y <= bmx.y && amx.y >= bmn.y && amn.z <= bmx.z && amx.z >= bmn.z;
}
Bounds Bounds::Transformed(const Mat4& m) const
{
    Vec3 c = math::TransformPoint(m, center);
    // Absolute matrix trick: extents along each world axis.
    Vec3 e{0.0f};
    // The result encloses the turned box but is looser: a cube of extents 1 turned 45 degrees
    // about y gets 1.414 along x and z. Transform the original box each time, as repeated
    // transforms keep growing it.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            e[row] += std::fabs(m[col][row]) * extents[col];
    return {c, e};
}
} // namespace ft
