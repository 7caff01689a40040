#pragma once
// Builds a small fixed course of blocks (ramps, a bridge row and a top ramp) from a template at
// start, then has the navigation mesh rebuilt so that agents can walk on what it built.
#include "engine/scene/Component.h"

namespace ft
{
class NavMeshBaker;

class SceneGenerator : public Component
{
public:
    /// Rebuilds the navigation mesh once the blocks stand. Level data.
    ComponentRef<NavMeshBaker> baker;
    /// The block copied for every piece (kept inactive in the level). Level data.
    ObjectRef sceneBlock;
    /// Parent of the copies. Level data.
    TransformRef terrain;

    /// How many blocks the course has.
    static constexpr int blockCount = 11;

    void OnStart() override;
    static void Describe(TypeBuilder<SceneGenerator>& type);
};
} // namespace ft
