/*
 * Reads the layer from the controller's own object and compares it with each target the object
 * finder returns. Targets that no longer resolve are skipped, the first match fires, and an empty
 * list does not.
 */
#include "ai/behaviours/InSameLayerTrigger.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ft
{
bool InSameLayerTrigger::Evaluate(Novras& fsm)
{
    const int layer = fsm.gameObject().layer();
    for (const TransformRef& ref : objectFinder->GetTransforms())
        if (const Transform* target = ref.get(); target && target->gameObject().layer() == layer)
            return true;
    return false;
}

void InSameLayerTrigger::Describe(TypeBuilder<InSameLayerTrigger>& type) { type.Base<BaseTrigger>(); }
} // namespace ft
