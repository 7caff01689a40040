/*
 * Has the listed surfaces rebuilt one after another, on start and through the Bake handler it
 * registers. An unset entry is logged with its index and passed over, so one gap in the list does
 * not stop the surfaces after it.
 */
#include "ai/behaviours/NavMeshBaker.h"

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void NavMeshBaker::OnStart() { Bake(); }

void NavMeshBaker::Bake()
{
    for (size_t i = 0; i < navMeshes.size(); ++i)
    {
        NavMeshSurface* surface = navMeshes[i].get();
        if (!surface)
        {
            Log::Warning("NavMeshBaker on \"" + gameObject().name + "\": navMeshes[" + std::to_string(i) +
                         "] is not set; it is skipped");
            continue;
        }
        surface->BuildNavMesh();
    }
}

void NavMeshBaker::Describe(TypeBuilder<NavMeshBaker>& type)
{
    type.Field("navMeshes", &NavMeshBaker::navMeshes).Handler("Bake", &NavMeshBaker::Bake);
}
} // namespace ft
