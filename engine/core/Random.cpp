/*
 * Draws all numbers from one PCG32 generator in a file-wide state. Every draw goes through NextU32
 * and moves the shared sequence on, so adding or reordering calls changes the numbers that later
 * callers get for the same seed. InitState restarts the sequence from a seed; GetState and
 * SetState copy the whole generator.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace ft
{
namespace
{
Random::State g{0x853c49e6748fea9bULL, 0xda3e39cb94b95bdbULL, 1};
}

uint32_t Random::NextU32()
{
    uint64_t old = g.state;
    g.state = old * 6364136223846793005ULL + g.inc;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask keeps the left shift below 32 when rot is 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

void Random::InitState(uint64_t seed)
{
    g.seed = seed;
    g.state = 0u;
    g.inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    NextU32();
    g.state += seed;
    NextU32();
}

uint64_t Random::Seed() { return g.seed; }

float Random::Value()
{
    // 24 bits over [0, 2^24 - 1] so that both 0 and 1 are reachable.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Scales 32 random bits to the span without a modulo: for Range(0, 10), a draw of 2^31 gives
    // 2^31 * 10 / 2^32 = 5.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

Vec3 Random::OnUnitSphere()
{
    // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
    float z = Range(-1.0f, 1.0f);
    float a = Range(0.0f, 2.0f * math::pi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

// The cube root spreads points evenly by volume: the eighth of them with Value() up to 0.125 fall
// within half the radius.
Vec3 Random::InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

Vec2 Random::InsideUnitCircle()
{
    float a = Range(0.0f, 2.0f * math::pi);
    // The square root does the same for area: a Value() of 0.25 gives a radius of 0.5.
    float r = std::sqrt(Value());
    return {r * std::cos(a), r * std::sin(a)};
}

Random::State Random::GetState() { return g; }
void Random::SetState(const State& s) { g = s; }
} // namespace ft
