#pragma once
// Triangle meshes: the low-poly primitives, meshes built in code or read from OBJ files under
// assets/, and combined meshes (several meshes merged with their matrices into one).
//
// Winding: a triangle (a, b, c) faces the side where cross(b - a, c - a) points (in the game's
// left-handed world that is clockwise as seen from the front); that side is drawn, the other
// is culled.
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft {
class Mesh;

/// One part for Mesh::CombineMeshes: a mesh and the matrix that takes it into the result's space.
struct CombineInstance
{
    const Mesh* mesh = nullptr;
    Mat4 transform{1.0f};
};

class Mesh
{
public:
    Mesh();
    ~Mesh();
    /// Copies the geometry (a writable copy, also of a primitive).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vec3>& vertices() const { return vertexList; }
    const std::vector<Vec3>& normals() const { return normalList; }
    const std::vector<Vec2>& uv() const { return uvList; }
    /// Per-vertex colours (multiplied with the material colour); empty means white.
    const std::vector<Color>& colors() const { return colorList; }
    /// Three indices per triangle.
    const std::vector<uint32_t>& triangles() const { return indexList; }
    int vertexCount() const { return static_cast<int>(vertexList.size()); }
    int triangleCount() const { return static_cast<int>(indexList.size() / 3); }
    bool empty() const { return indexList.empty(); }

    // Setters report an error and change nothing on a shared primitive (copy it first).
    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetUV(std::vector<Vec2> t);
    void SetColors(std::vector<Color> c);
    /// Indices out of range are reported and the triangles are left unchanged.
    void SetTriangles(std::vector<uint32_t> indices);
    void Clear();
    /// Normals from the faces: averaged where triangles share a vertex, flat where they do not.
    void RecalculateNormals();
    /// Local-space box around the vertices (kept up to date by SetVertices).
    const Bounds& bounds() const { return localBounds; }

    /// Replaces this mesh with the parts merged into one sub-mesh, each part's vertices taken
    /// through its matrix (normals through its inverse transpose; mirrored parts keep their faces).
    void CombineMeshes(const std::vector<CombineInstance>& parts);
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts);

    /// Shared, read-only primitives: "cube" (1 m), "sphere" (0.5 m radius), "capsule" and
    /// "cylinder" (2 m tall, 0.5 m radius, along y), "plane" (10 x 10 m on xz, facing up) and
    /// "quad" (1 x 1 m on xy, facing -z). Null for any other name.
    static std::shared_ptr<Mesh> Primitive(std::string_view primitiveName);
    static const std::vector<std::string>& PrimitiveNames();
    bool isReadOnly() const { return readOnly; }
    /// The primitive name, or "" for other meshes.
    const std::string& primitiveName() const { return primitive; }

    /// Flat-shaded box of the given size, centred on the origin.
    static std::shared_ptr<Mesh> CreateBox(const Vec3& size);

    /// An OBJ file (v, vt, vn, f; polygons become fans). OBJ is right-handed, so x is mirrored
    /// on load and faces keep their front side. Shared by file name while in use.
    static std::shared_ptr<Mesh> LoadAsset(const std::string& fileName, std::string& error);
    /// The file under assets/ it was read from ("" for others).
    std::string assetPath;

    /// Bumped on every change: the GPU copy is refreshed when it differs.
    uint64_t version() const { return changeVersion; }
    /// Process-unique, never reused: GPU caches key on it.
    uint64_t id() const { return uniqueId; }

    // Writing geometry in bulk (primitive builders, combining): triangles with flat normals.
    /// Adds a triangle with its own three vertices and face normal, turned to face `outward`
    /// when that is not zero.
    void AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward = Vec3(0.0f), Vec2 ta = {0, 0}, Vec2 tb = {1, 0},
                         Vec2 tc = {1, 1});
    /// Adds a planar quad a-b-c-d (in order around its edge) as two flat triangles.
    void AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward = Vec3(0.0f));

private:
    bool CheckWritable(const char* what);
    void Changed();
    template <typename T> bool Replace(std::vector<T>& field, std::vector<T>&& value, const char* what)
    {
        if (!CheckWritable(what))
            return false;
        field = std::move(value);
        Changed();
        return true;
    }
    void GrowBounds(size_t firstNew);
    /// A planar polygon (corners in order round its edge) as a fan of flat triangles.
    void AddFlatPolygon(Vec3* corners, Vec2* uvs, int count, Vec3 outward);
    std::vector<Vec3> vertexList;
    std::vector<Vec3> normalList;
    std::vector<Vec2> uvList;
    std::vector<Color> colorList;
    std::vector<uint32_t> indexList;
    Bounds localBounds;
    uint64_t changeVersion = 1;
    uint64_t uniqueId;
    bool readOnly = false;
    std::string primitive;
};

/// A mesh field: a primitive name ("cube"), {"asset": "meshes/x.obj"}, or inline geometry
/// {"vertices": [[x,y,z], ...], "triangles": [i, ...], "normals"?, "uv"?}.
template <> struct FieldCodec<std::shared_ptr<Mesh>>
{
    static std::string TypeName() { return "mesh"; }
    static nlohmann::json Write(const std::shared_ptr<Mesh>& v, SaveContext& ctx);
    static void Read(std::shared_ptr<Mesh>& v, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace ft
