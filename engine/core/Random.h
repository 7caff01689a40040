#pragma once
// The one uniform random source of the game, seeded from the command line (--seed N).
// PCG32 with our own float conversion, so a seed gives the same numbers on every platform.
#include "engine/math/Math.h"

#include <cstdint>

namespace ft
{
class Random
{
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    /// Uniform in [0, 1].
    static float Value();
    /// Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    static Vec3 InsideUnitSphere();
    static Vec2 InsideUnitCircle();
    static Vec3 OnUnitSphere();
    static uint32_t NextU32();

    /// Saves and restores the generator (replays and tests).
    struct State
    {
        uint64_t state;
        uint64_t inc;
        uint64_t seed;
    };
    static State GetState();
    static void SetState(const State& s);
};
} // namespace ft
