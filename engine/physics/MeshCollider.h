#pragma once
// A static collider made of triangles: a built-in primitive named in the level ("cube", "plane",
// "quad"), a mesh supplied by the game's mesh source, or triangles given in code. A mesh collider
// under a rigid body moves with it as a kinematic obstacle; it never falls by itself.
#include "engine/physics/Collider.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class MeshCollider : public Collider
{
public:
    /// Name of the mesh: a built-in primitive or a name the mesh source knows. Level data.
    std::string mesh;

    /// Uses these triangles (three indices per triangle, object space) instead of `mesh`.
    /// Indices out of range are reported and leave the collider unchanged.
    bool SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    /// Back to the mesh named by `mesh`.
    void ClearTriangles();

    /// The triangles in use, after resolving `mesh`.
    const std::vector<Vec3>& vertices() const;
    const std::vector<uint32_t>& indices() const;

    /// Where meshes that are not built-in primitives come from (the renderer's meshes, files
    /// under assets/). Set once by the app; returns false for a name it does not know.
    using MeshSource = std::function<bool(std::string_view name, const GameObject& object, std::vector<Vec3>& vertices,
                                          std::vector<uint32_t>& indices)>;
    static void SetMeshSource(MeshSource source);
    /// Built-in primitives, matching the renderer's: "cube" (1 m), "plane" (10 x 10 m on xz,
    /// facing up), "quad" (1 x 1 m on xy).
    static bool BuiltInMesh(std::string_view name, std::vector<Vec3>& vertices, std::vector<uint32_t>& indices);

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<MeshCollider>& type);

private:
    void Resolve() const;
    bool custom = false;
    mutable std::string resolvedName;
    mutable bool resolved = false;
    mutable std::vector<Vec3> vertexList;
    mutable std::vector<uint32_t> indexList;
    mutable uint32_t version = 1;
};
} // namespace ft
