#pragma once
// What an agent's sight test looked at, worked out again on demand (the explain log, the inspector):
// the nearest target in range and view, its distance and angle, and what the line from the eye to it
// meets first. Nothing here runs in the agents' own frame.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

#include <span>
#include <string>

namespace ft
{
class Novras;
class Transform;
struct TriggerReadout;

struct SightLook
{
    /// The nearest target in range and inside the field of view; null when there is none.
    Transform* target = nullptr;
    float distance = 0.0f;
    /// Degrees off the look direction.
    float angle = 0.0f;
    Vec3 eye{0.0f};
    Vec3 end{0.0f};
    /// The line from the eye reaches the target (nothing else is hit first).
    bool clear = false;
    /// The object the line meets first ("nothing" when it meets none).
    std::string firstHit;
};

/// The look the agent's sight query takes at `targets`, without its random fall-off.
SightLook LookAtTargets(Novras& fsm, std::span<const TransformRef> targets, Transform* eyeOverride);

/// Distance, angle, the fall-off draw and what it needed to reach (when one was drawn), and the
/// first hit of the line.
void ReadSight(Novras& fsm, std::span<const TransformRef> targets, Transform* eyeOverride, TriggerReadout& readout);
} // namespace ft
