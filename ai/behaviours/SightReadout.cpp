/*
 * Works out again what an agent sees, for display. LookAtTargets first picks the nearest target
 * within range and field of view, then casts a line from the eye to that target alone and notes
 * what it meets. ReadSight runs the same look and copies it into a readout, adding the agent's
 * last random draw if there is one.
 */
#include "ai/behaviours/SightReadout.h"

#include "ai/core/ExplainLog.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <vector>

namespace ft
{
namespace
{
// Angle between two vectors of any length, 0 to 180 degrees. For (0,0,2) and (3,0,3) the cross
// product's length and the dot product are both 6, which gives 45.
float Degrees(const Vec3& a, const Vec3& b)
{
    const double cross = static_cast<double>(math::Magnitude(glm::cross(a, b)));
    const double dot = static_cast<double>(glm::dot(a, b));
    // A zero vector, such as the offset to a target exactly at the agent's position, counts as
    // straight ahead.
    if (cross == 0.0 && dot == 0.0)
        return 0.0f;
    return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
}
} // namespace

SightLook LookAtTargets(Novras& fsm, std::span<const TransformRef> targets, Transform* eyeOverride)
{
    SightLook look;
    Transform& self = AgentTransform(fsm);
    const Vec3 selfPos = self.position();
    const Vec3 direction = fsm.GetSightDirection(eyeOverride);
    look.eye = fsm.GetSightPosition(eyeOverride);
    float best = fsm.sightDistance;
    for (const TransformRef& ref : targets)
    {
        Transform* target = ref.get();
        if (!target)
            continue;
        const Vec3 to = target->position() - selfPos;
        const float distance = math::Magnitude(to);
        const float angle = Degrees(to, direction);
        // Both limits are strict, and `best` shrinks with each match. With a sight distance of 10,
        // targets at 8, 12 and 5 units are taken, refused and taken; a field of view of 90 admits
        // angles below 45.
        if (distance < best && angle < fsm.sightFOV * 0.5f)
        {
            best = distance;
            look.target = target;
            look.distance = distance;
            look.angle = angle;
        }
    }
    // Without a target only `eye` has been filled in; the other members keep their defaults.
    if (!look.target)
        return look;
    look.end = look.target->position();
    const Vec3 line = look.end - look.eye;
    std::vector<RaycastHit> hits;
    Physics::World(fsm.scene()).RaycastAll(look.eye, line, hits, math::Magnitude(line),
                                           static_cast<uint32_t>(fsm.raycastLayers));
    look.firstHit = "nothing";
    // Stays true when the line meets nothing, so a target without a collider counts as in clear
    // view.
    look.clear = true;
    // The first hit off the agent's own body decides. Nothing is sorted here, so the loop relies
    // on hits coming nearest first.
    for (const RaycastHit& h : hits)
    {
        if (!h.transform || h.transform->IsChildOf(self))
            continue; // the agent's own body is no cover
        look.firstHit = h.transform->gameObject().name;
        look.clear = h.transform->IsChildOf(*look.target);
        break;
    }
    return look;
}

void ReadSight(Novras& fsm, std::span<const TransformRef> targets, Transform* eyeOverride, TriggerReadout& readout)
{
    const SightLook look = LookAtTargets(fsm, targets, eyeOverride);
    if (!look.target)
        return;
    readout.Add("distance", look.distance);
    readout.Add("angle", look.angle);
    // A negative roll means that none was drawn.
    if (const float roll = fsm.lastSightRoll(); roll >= 0.0f)
    {
        const float halfFov = fsm.sightFOV * 0.5f;
        readout.Add("roll", roll);
        // The angle as a share of the half field of view: 30 degrees off with a field of view of
        // 90 gives 30 / 45, about 0.67.
        readout.Add("needed", halfFov > 0.0f ? math::Clamp01(look.angle / halfFov) : 0.0f);
    }
    readout.SetText("hit", look.firstHit);
}
} // namespace ft
