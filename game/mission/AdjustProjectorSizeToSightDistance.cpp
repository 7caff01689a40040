/*
 * Copies the parent agent's sightDistance into the projector's orthographicSize once, at creation.
 * The projector must be on this object and the agent on its direct parent; if either is missing,
 * an error is logged and the size stays as it was.
 */
#include "game/mission/AdjustProjectorSizeToSightDistance.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/render/Projector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ft
{
void AdjustProjectorSizeToSightDistance::OnCreate()
{
    Projector* projector = GetComponent<Projector>();
    if (!projector)
    {
        Log::Error("AdjustProjectorSizeToSightDistance: '" + gameObject().Path() + "' has no Projector to size");
        return;
    }
    const Transform* parent = transform().parent();
    const Novras* agent = parent ? parent->gameObject().GetComponent<Novras>() : nullptr;
    // An object with no parent ends up here too.
    if (!agent)
    {
        Log::Error("AdjustProjectorSizeToSightDistance: the parent of '" + gameObject().Path() +
                   "' has no Novras to read the sight distance of");
        return;
    }
    projector->orthographicSize = agent->sightDistance;
}
} // namespace ft
