#pragma once
// The benchmark level as bake input: a 100 m x 100 m floor with a 4 x 4 grid of 2 x 3 x 2 m blocks.
#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <vector>

namespace ft::navtest
{
inline const float obstacleCentres[4] = {-30.0f, -10.0f, 10.0f, 30.0f};

inline std::vector<NavSourceMesh> FloorWithBlocks()
{
    std::vector<NavSourceMesh> level;
    level.push_back(NavSourceMesh::Box({0.0f, -0.5f, 0.0f}, {100.0f, 1.0f, 100.0f}));
    for (float cx : obstacleCentres)
        for (float cz : obstacleCentres)
            level.push_back(NavSourceMesh::Box({cx, 1.5f, cz}, {2.0f, 3.0f, 2.0f}));
    return level;
}

/// Inside the baked hole [minX, maxX] x [minZ, maxZ] (corners cut by up to 0.6 m, as the voxels make
/// it), `margin` or more from its outline.
inline bool InOutline(const Vec3& p, float minX, float maxX, float minZ, float maxZ, float margin = 0.0f)
{
    const float u = std::min(p.x - minX, maxX - p.x);
    const float v = std::min(p.z - minZ, maxZ - p.z);
    return u > margin && v > margin && u + v > 0.6f + margin * 1.4142f;
}

/// Inside the hole around a 2 x 2 m block centred at (cx, cz): [c - 1.6, c + 1.8]².
inline bool InHole(const Vec3& p, float cx, float cz, float margin = 0.0f)
{
    return InOutline(p, cx - 1.6f, cx + 1.8f, cz - 1.6f, cz + 1.8f, margin);
}
} // namespace ft::navtest
