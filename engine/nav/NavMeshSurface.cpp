/*
 * Turns the surface's choices into a source filter, collects the matching colliders and has the
 * scene's navigation system bake them.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/NavSceneSources.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& type)
{
    type.Field("collectObjects", &NavMeshSurface::collectObjects)
        .Field("layerMask", &NavMeshSurface::layerMask)
        .Field("overrideSettings", &NavMeshSurface::overrideSettings)
        .Field("settings", &NavMeshSurface::settings)
        .Handler("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

bool NavMeshSurface::BuildNavMesh()
{
    NavMeshSystem& nav = NavMeshSystem::Get(scene());
    NavSourceFilter filter;
    filter.layerMask = static_cast<uint32_t>(layerMask);
    // A null root means no limit, so the whole scene is searched.
    filter.under = collectObjects == CollectObjects::Children ? &transform() : nullptr;
    std::vector<NavSourceMesh> sources;
    CollectNavSources(scene(), sources, filter);
    const bool ok = nav.Bake(overrideSettings ? settings : nav.settings, sources);
    // Must follow Bake, which clears it. It is set after a failed bake too, so Rebuild tries this
    // surface again.
    nav.lastSurface = ComponentRef<NavMeshSurface>(this);
    return ok;
}
} // namespace ft
