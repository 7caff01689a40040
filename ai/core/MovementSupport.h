#pragma once
// Small pieces the movement states share: the stuck detector and standing still on the spot.
#include "engine/math/Math.h"

namespace ft
{
class Novras;
class Transform;

/// Tells a stuck agent from a moving one by looking at one frame of its movement once per second.
/// The first almost-still sample after a reset is forgiven: it only primes the memory.
struct MovementCheck
{
    /// Seconds between two samples.
    static constexpr float checkHasMovementFrequency = 1.0f;
    /// Least squared movement in one frame that counts as moving.
    static constexpr float minSqrMovement = 0.001f * 0.001f;

    /// Agent position in the previous action frame.
    Vec3 previousPosition{0.0f};
    /// The smallest still sample so far; -1 until one has been seen.
    float previousNoMovementDistance = -1.0f;
    /// Scene time of the next sample.
    double nextCheckHasMovement = 0.0;

    /// The next sample comes one period from `now`.
    void Schedule(double now) { nextCheckHasMovement = now + checkHasMovementFrequency; }
    /// In an action frame: true when a sample is due and the agent at `position` counts as stuck.
    bool IsStuck(double now, const Vec3& position);
};

/// Holds an agent where it stood when the hold began, at speed 0, without asking the navigation
/// agent for a new destination every frame.
struct StandStill
{
    /// Moves nowhere this frame; the first call of a hold notes the spot.
    void Hold(Novras& fsm, float rotationSpeed);
    /// The next Hold starts a new hold from wherever the agent is then.
    void Release() { holding = false; }

private:
    Vec3 point{0.0f};
    bool holding = false;
};

/// The agent's own transform (the controller's when unset).
Transform& AgentTransform(const Novras& fsm);
/// Position of the agent's own transform.
Vec3 AgentPosition(const Novras& fsm);
} // namespace ft
