#pragma once
// Motion maths shared by the whole game. GLM underneath; conventions: y up, z forward, x right,
// Euler angles in degrees (x pitch, y yaw, z roll), composed as q = qy * qx * qz.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

namespace ft
{
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, components 0..1.
struct Color
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    Vec4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vec4& v) { return {v.x, v.y, v.z, v.w}; }
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math
{
constexpr float pi = 3.14159265358979323846f;
constexpr float deg2Rad = pi / 180.0f;
constexpr float rad2Deg = 180.0f / pi;
constexpr float epsilon = 1e-6f;

inline const Vec3 up{0, 1, 0};
inline const Vec3 down{0, -1, 0};
inline const Vec3 forward{0, 0, 1};
inline const Vec3 back{0, 0, -1};
inline const Vec3 right{1, 0, 0};
inline const Vec3 left{-1, 0, 0};
inline const Vec3 zero{0, 0, 0};
inline const Vec3 one{1, 1, 1};
inline const Quat identity{1, 0, 0, 0};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
/// Smallest signed difference between two angles in degrees, in -180..180.
float DeltaAngle(float current, float target);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);

inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float Magnitude(const Vec3& v) { return std::sqrt(glm::dot(v, v)); }
inline float Distance(const Vec3& a, const Vec3& b) { return Magnitude(a - b); }
inline float SqrDistance(const Vec3& a, const Vec3& b) { return SqrMagnitude(a - b); }
/// Unit vector, or zero for a vector too short to normalise.
inline Vec3 Normalized(const Vec3& v)
{
    const float len = Magnitude(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
/// Unsigned angle between two vectors in degrees (0..180).
float Angle(const Vec3& from, const Vec3& to);
/// Angle from `from` to `to` in degrees, signed by the rotation's sense about `axis`.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistanceDelta);
Vec2 MoveTowards(const Vec2& current, const Vec2& target, float maxDistanceDelta);
Color MoveTowards(const Color& current, const Color& target, float maxDelta);
Color Lerp(const Color& a, const Color& b, float t);

/// Critically damped easing towards target; `velocity` is the caller's own state.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = INFINITY);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = INFINITY);
Vec2 SmoothDamp(const Vec2& current, const Vec2& target, Vec2& velocity, float smoothTime, float dt,
                float maxSpeed = INFINITY);

/// Rotation from Euler degrees: yaw about y, then pitch about x, then roll about z.
Quat FromEuler(const Vec3& eulerDegrees);
/// Exact inverse of FromEuler, each angle in 0..360.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `upwards` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& upwards = Vec3(0, 1, 0));
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
Vec3 TransformPoint(const Mat4& m, const Vec3& p);
Vec3 TransformDirection(const Mat4& m, const Vec3& d);
} // namespace math

/// Keys (time, value) with flat tangents: smoothstep between neighbours, end values held outside.
struct Curve
{
    struct Key
    {
        float time = 0.0f;
        float value = 0.0f;
        bool operator==(const Key&) const = default;
    };
    std::vector<Key> keys;

    Curve() = default;
    Curve(std::initializer_list<Key> k) : keys(k) {}
    static Curve Constant(float v) { return Curve{{0.0f, v}}; }
    static Curve Linear01() { return Curve{{0.0f, 0.0f}, {1.0f, 1.0f}}; }
    /// Keys must be sorted by time; an empty curve evaluates to 0.
    float Evaluate(float t) const;
    float Duration() const { return keys.empty() ? 0.0f : keys.back().time; }
    bool operator==(const Curve&) const = default;
};

/// Axis-aligned box.
struct Bounds
{
    Vec3 center{0.0f};
    Vec3 extents{0.0f};
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& mn, const Vec3& mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
    void Encapsulate(const Vec3& p);
    void Encapsulate(const Bounds& b);
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& b) const;
    /// Bounds of this box after a transform (all eight corners).
    Bounds Transformed(const Mat4& m) const;
};

struct Ray
{
    Vec3 origin{0.0f};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

/// Screen or viewport rectangle.
struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};
} // namespace ft
