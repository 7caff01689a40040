#include "game/combat/CachePlayerTagsOnAwake.h"

#include "ai/core/Novras.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ft
{
void CachePlayerTagsOnAwake::Describe(TypeBuilder<CachePlayerTagsOnAwake>&) {}

void CachePlayerTagsOnAwake::OnCreate()
{
    for (Novras* fsm : scene().FindObjectsOfType<Novras>())
    {
        TaggedObjectFinder* finder = fsm->objectFinder.get();
        if (!finder)
            continue;
        // While a level loads, every object exists but an agent later in the file has not bound its
        // finder yet: bind it here, so the list is built whatever the creation order.
        if (!finder->IsBound())
            finder->Bind(fsm->scene());
        // Only the call matching the finder's own cache point rebuilds, so each finder rebuilds once.
        finder->CacheTransforms(CachePoint::Awake);
        finder->CacheTransforms(CachePoint::StateChanged);
        finder->CacheTransforms(CachePoint::EveryFrame);
    }
}
} // namespace ft
