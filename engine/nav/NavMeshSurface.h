#pragma once
// A bake request placed in the level: which static colliders make the scene's navigation mesh,
// and with what agent size. Baking it replaces the scene's one navigation mesh.
#include "engine/nav/NavBuildSettings.h"
#include "engine/scene/Component.h"

namespace ft
{
class NavMeshSurface : public Component
{
public:
    enum class CollectObjects
    {
        /// Every static collider of the scene.
        All,
        /// Static colliders on this object and below it.
        Children
    };
    CollectObjects collectObjects = CollectObjects::All;
    /// Layers whose colliders are baked, one bit per layer (-1: all). Level data.
    int layerMask = -1;
    /// Bake with `settings` below instead of the scene's navigation settings. Level data.
    bool overrideSettings = false;
    NavBuildSettings settings;

    /// Bakes the scene's navigation mesh from this surface's colliders now; agents are put back on
    /// the new mesh. False when the bake failed or found nothing walkable.
    bool BuildNavMesh();

    static void Describe(TypeBuilder<NavMeshSurface>& type);
};
} // namespace ft
