/*
 * Supplies the triangle lists of a mesh collider, loading them only when the lists or the shape
 * are first asked for. Resolve caches the result under the mesh name, and triangles set from code
 * bypass it until they are cleared. Each change raises the version, which Shape copies into its
 * description so that a comparison with an older description shows the difference.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
namespace
{
MeshCollider::MeshSource& Source()
{
    static MeshCollider::MeshSource source;
    return source;
}

// Two empty lists pass, since zero is a multiple of three and there is no index to check.
bool IndicesValid(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices)
{
    if (indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= vertices.size())
            return false;
    return true;
}
} // namespace

void MeshCollider::SetMeshSource(MeshSource source) { Source() = std::move(source); }

bool MeshCollider::BuiltInMesh(std::string_view name, std::vector<Vec3>& vertices, std::vector<uint32_t>& indices)
{
    vertices.clear();
    indices.clear();
    if (name == "cube")
    {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i)
            vertices.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        // Two triangles per face, each facing outward.
        indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                   2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        return true;
    }
    if (name == "plane" || name == "quad")
    {
        float h = name == "plane" ? 5.0f : 0.5f;
        if (name == "plane")
            vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        else
            vertices = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
        indices = {0, 2, 1, 0, 3, 2}; // up for the plane, -z for the quad
        return true;
    }
    return false;
}

bool MeshCollider::SetTriangles(std::vector<Vec3> vertices, std::vector<uint32_t> indices)
{
    // Checked before anything is moved in, so a refused call keeps the old triangles and version.
    if (!IndicesValid(vertices, indices))
    {
        Log::Error("MeshCollider on '" + name() + "': triangle indices must come in threes and name existing vertices");
        return false;
    }
    vertexList = std::move(vertices);
    indexList = std::move(indices);
    custom = true;
    resolved = true;
    ++version;
    return true;
}

void MeshCollider::ClearTriangles()
{
    custom = false;
    // Makes the next Resolve load again even if the name has not changed since the last load.
    resolved = false;
    ++version;
}

void MeshCollider::Resolve() const
{
    // The name is compared because `mesh` is a public field that can be assigned without any call
    // here.
    if (custom || (resolved && resolvedName == mesh))
        return;
    // Marked before loading, so a mesh that fails is reported once and not on every access.
    resolved = true;
    resolvedName = mesh;
    ++version;
    if (mesh.empty())
    {
        vertexList.clear();
        indexList.clear();
        if (!(Source() && Source()(mesh, gameObject(), vertexList, indexList)))
            Log::Error("MeshCollider on '" + name() + "': no mesh given");
        return;
    }
    // Primitives are tried first, so the mesh source is never asked for their names.
    if (BuiltInMesh(mesh, vertexList, indexList))
        return;
    if (Source() && Source()(mesh, gameObject(), vertexList, indexList) && IndicesValid(vertexList, indexList))
        return;
    // A failed source may have left partial or invalid lists behind.
    vertexList.clear();
    indexList.clear();
    Log::Error("MeshCollider on '" + name() + "': unknown mesh '" + mesh + "' (built in: cube, plane, quad)");
}

const std::vector<Vec3>& MeshCollider::vertices() const
{
    Resolve();
    return vertexList;
}

const std::vector<uint32_t>& MeshCollider::indices() const
{
    Resolve();
    return indexList;
}

ColliderShape MeshCollider::Shape() const
{
    // Must come before `version` is read, because resolving can raise it.
    Resolve();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.mesh = this;
    s.meshVersion = version;
    return s;
}

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) { type.Base<Collider>().Field("mesh", &MeshCollider::mesh); }
} // namespace ft
