#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace ft;

namespace
{
void ExpectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
} // namespace

TEST(Math, SmoothDampFollowsTheCriticallyDampedFormula)
{
    // Hand-computed from the formula: T=1, dt=0.1, current 0, target 10, velocity 0.
    // omega=2, x=0.2, e=1/(1+0.2+0.0192+0.00188)=0.818947; change=-10; temp=(0+2*-10)*0.1=-2
    // velocity=(0-2*-2)*e=3.275789; result=10+(-10-2)*e=0.172634
    float v = 0.0f;
    float r = math::SmoothDamp(0.0f, 10.0f, v, 1.0f, 0.1f);
    EXPECT_NEAR(r, 0.172634f, 1e-4f);
    EXPECT_NEAR(v, 3.275789f, 1e-4f);

    // Top speed S limits the change to S*T: target seen as 0 + 2*1 = 2 away.
    float v2 = 0.0f;
    float limited = math::SmoothDamp(0.0f, 10.0f, v2, 1.0f, 0.1f, 2.0f);
    // change=-2; temp=(-4)*0.1=-0.4; result=2+(-2-0.4)*e=0.034527
    EXPECT_NEAR(limited, 0.034527f, 1e-4f);

    // Passing the target snaps to it and zeroes the velocity.
    float v3 = 100.0f;
    EXPECT_FLOAT_EQ(math::SmoothDamp(9.9f, 10.0f, v3, 0.1f, 0.1f), 10.0f);
    EXPECT_FLOAT_EQ(v3, 0.0f);

    Vec3 vel{0.0f};
    Vec3 rv = math::SmoothDamp(Vec3(0, 0, 0), Vec3(10, 0, 0), vel, 1.0f, 0.1f);
    ExpectVec(rv, {0.172634f, 0, 0});
    ExpectVec(vel, {3.275789f, 0, 0});
    // Zero smooth time is clamped to 0.0001 rather than dividing by zero.
    Vec3 vel2{0.0f};
    ExpectVec(math::SmoothDamp(Vec3(0), Vec3(1, 0, 0), vel2, 0.0f, 0.02f), {1, 0, 0});
}

TEST(Math, MoveTowardsNeverOvershoots)
{
    struct Case
    {
        Vec3 from, to;
        float step;
        Vec3 expected;
    } const cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{0, 0, 0}, {1, 0, 0}, 5, {1, 0, 0}},
        {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},
    };
    for (const Case& c : cases)
        ExpectVec(math::MoveTowards(c.from, c.to, c.step), c.expected);
    EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, -1.0f, 5.0f), -1.0f);
    Color c = math::MoveTowards(Color(0, 0, 0, 0), Color(1, 0, 0, 0), 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.0f);
}

TEST(Math, EulerAnglesRoundTripAndFollowConventions)
{
    const Vec3 angles[] = {{0, 0, 0},     {30, 0, 0},  {0, 45, 0},  {0, 0, 60},     {10, 20, 30},
                           {350, 200, 5}, {80, 10, 0}, {270, 0, 0}, {45, 300, 120}, {5, 359, 359}};
    for (const Vec3& e : angles)
    {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Vec3 back = math::ToEuler(math::FromEuler(e));
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.x, 360.0f);
        // Same rotation (Euler triples are not unique near the poles, rotations are).
        EXPECT_LT(math::Angle(math::FromEuler(back), math::FromEuler(e)), 0.01f);
        if (e.x < 89.0f || e.x > 271.0f)
            ExpectVec(back, e, 2e-3f);
    }
    // Positive pitch tilts the view down; positive yaw turns right.
    ExpectVec(math::FromEuler({90, 0, 0}) * math::forward, {0, -1, 0});
    ExpectVec(math::FromEuler({0, 90, 0}) * math::forward, {1, 0, 0});
    // q = qy * qx * qz.
    Quat q = math::FromEuler({10, 20, 30});
    Quat expected = math::AngleAxis(20, math::up) * math::AngleAxis(10, math::right) * math::AngleAxis(30, math::forward);
    EXPECT_LT(math::Angle(q, expected), 1e-3f);
}

TEST(Math, AnglesAndCurves)
{
    EXPECT_NEAR(math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(math::SignedAngle(Vec3(0, 0, 1), Vec3(1, 0, 0), math::up), 90.0f, 1e-4f);
    EXPECT_NEAR(math::SignedAngle(Vec3(0, 0, 1), Vec3(-1, 0, 0), math::up), -90.0f, 1e-4f);
    EXPECT_NEAR(math::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-4f);

    Curve c{{0, 0}, {2, 10}};
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(3), 10.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 5.0f);            // u = 0.5: 3/4 - 2/8 = 0.5
    EXPECT_NEAR(c.Evaluate(0.5f), 10 * 0.15625f, 1e-5f); // u = 0.25: 3/16 - 2/64
    EXPECT_FLOAT_EQ(Curve{}.Evaluate(1), 0.0f);
}

TEST(Math, LookRotationFacesTheTarget)
{
    Quat q = math::LookRotation({1, 0, 1});
    Vec3 f = q * math::forward;
    ExpectVec(f, math::Normalized({1, 0, 1}));
    ExpectVec(q * math::up, {0, 1, 0});
    Bounds b{{0, 0, 0}, {1, 2, 3}};
    Bounds t = b.Transformed(math::TRS({5, 0, 0}, math::AngleAxis(90, math::up), Vec3(1)));
    ExpectVec(t.center, {5, 0, 0});
    ExpectVec(t.extents, {3, 2, 1});
}
