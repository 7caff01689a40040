#pragma once
// Bakes a Detour navigation mesh from triangle soup with Recast: voxelise, keep what an agent of the
// given size can stand on, outline it into convex polygons, add off-mesh connections.
#include "engine/math/Math.h"
#include "engine/nav/NavBuildSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace ft
{
/// Triangles in their own space, placed in the world by `localToWorld`.
struct NavSourceMesh
{
    std::vector<Vec3> vertices;
    /// Three indices per triangle, either winding.
    std::vector<uint32_t> indices;
    Mat4 localToWorld{1.0f};
    /// False: the triangles block agents (and their head room) but are never walked on.
    bool walkable = true;

    /// An axis-aligned box of `size` around `center` in local space: 8 corners, 12 triangles.
    static NavSourceMesh Box(const Vec3& center, const Vec3& size, const Mat4& localToWorld = Mat4(1.0f));
};

/// A hand-placed jump, drop or ladder between two points on walkable ground (world space).
struct NavOffMeshConnection
{
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    /// How far from the mesh each end may lie and still attach to it.
    float radius = 0.5f;
    bool bidirectional = true;
    /// Given back in the connection's data, so the owner can be found again.
    uint32_t userId = 0;
};

struct NavMeshDeleter
{
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavBuildResult
{
    /// Null when the bake failed (see `error`) or when there was nothing walkable.
    NavMeshPtr mesh;
    std::string error;
    int triangleCount = 0;
    int tileCount = 0;
    int polygonCount = 0;
    int offMeshConnectionCount = 0;
    /// World bounds of the source geometry.
    Bounds bounds;
    /// The mesh surface lies this far above the ground it was baked from (voxel tops are one cell
    /// above a surface); queries subtract it so that positions sit on the ground.
    float surfaceLift = 0.0f;
};

/// Polygon flags the bake sets: ground polygons walk, off-mesh connections jump; 0 closes a polygon.
enum NavPolyFlags : unsigned short
{
    NavPolyWalk = 1,
    NavPolyJump = 2,
};

/// Why a bake with these settings over these sources would fail before any voxel is made (bad
/// settings, more tiles than a mesh holds); "" when it can go ahead. Cheap: no voxelisation.
std::string CheckNavBake(const NavBuildSettings& settings, const std::vector<NavSourceMesh>& sources);

/// The whole Recast pipeline; set-up work, never done per frame.
NavBuildResult BuildNavMesh(const NavBuildSettings& settings, const std::vector<NavSourceMesh>& sources,
                            const std::vector<NavOffMeshConnection>& connections);
} // namespace ft
