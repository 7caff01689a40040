#pragma once
// Rebuilds the level's navigation meshes: once on start and whenever Bake is called (a scene that
// builds its own geometry calls it when done). Agents on a rebuilt mesh find their place on it
// again and plan their paths anew.
#include "engine/scene/Component.h"

#include <vector>

namespace ft
{
class NavMeshSurface;

class NavMeshBaker : public Component
{
public:
    /// The surfaces rebuilt, in this order. Level data.
    std::vector<ComponentRef<NavMeshSurface>> navMeshes;

    /// Asks each surface of `navMeshes`, in order, to rebuild its navigation mesh now.
    void Bake();

    void OnStart() override;
    static void Describe(TypeBuilder<NavMeshBaker>& type);
};
} // namespace ft
