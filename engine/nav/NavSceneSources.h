#pragma once
// The scene's static geometry as bake input: solid colliders that no rigid body moves.
#include "engine/nav/NavMeshBuilder.h"

#include <vector>

#include <cstdint>

namespace ft
{
class Scene;
class Transform;

struct NavSourceFilter
{
    /// Layers taken, one bit per layer.
    uint32_t layerMask = 0xFFFFFFFFu;
    /// Only colliders on this object or below it (null: the whole scene).
    const Transform* under = nullptr;
};

/// Appends one source per static collider: enabled, solid (not a trigger), on an active object
/// that no rigid body moves, that is no character controller and carries no NavAgent (agents and
/// the player are not level geometry). Boxes become 12 triangles, spheres and capsules faceted
/// shells, mesh colliders their triangles.
void CollectNavSources(Scene& scene, std::vector<NavSourceMesh>& out, const NavSourceFilter& filter = {});
} // namespace ft
