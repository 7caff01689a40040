#include "ai/behaviours/IsObstructedFromPlayers.h"

#include "ai/core/Novras.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

#include <cmath>

namespace ft
{
bool IsObstructedFromPlayers::Evaluate(Novras& fsm)
{
    const Vec3 eye = fsm.GetSightPosition(fsm.sightTransform.get());
    const float maxSqr = maximumCheckDistance * maximumCheckDistance;
    const auto mask = static_cast<uint32_t>(fsm.raycastLayers);
    for (const TransformRef& ref : objectFinder->GetTransforms())
    {
        const Transform* target = ref.get();
        if (!target)
            continue;
        const Vec3 toTarget = target->position() - eye;
        const float sqr = math::SqrMagnitude(toTarget);
        if (!(sqr < maxSqr))
            continue;
        if (!physics)
            physics = &Physics::World(scene());
        // Anything on the agent's sight layers counts as cover, the target's own collider included
        // when the ray meets it before the target's origin.
        if (!physics->Raycast(eye, toTarget, std::sqrt(sqr), mask))
            return false;
    }
    return true;
}

void IsObstructedFromPlayers::Describe(TypeBuilder<IsObstructedFromPlayers>& type)
{
    type.Base<BaseTrigger>().Field("maximumCheckDistance", &IsObstructedFromPlayers::maximumCheckDistance);
}
} // namespace ft
