/*
 * Builds and edits triangle meshes, held as parallel vertex, normal, uv and colour lists plus an
 * index list. They come from built-in shapes, OBJ files, inline level data or a merge of other
 * meshes. Edits such as SetTriangles, Clear and CombineMeshes first ask CheckWritable and end with
 * Changed, and vertex edits also keep the local bounds in step. Vertices must be set before
 * triangles, because indices are checked against them, and normals can be recalculated once both
 * are there. Primitives stay cached and locked for the whole run, while loaded files are cached
 * through weak pointers.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/AssetPath.h"
#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace ft {
namespace {
// Ids start at 1 and are not handed out twice, so an id still tells two meshes apart when one is
// freed and another is built at the same address.
uint64_t NextMeshId()
{
    static uint64_t next = 1;
    return next++;
}

/// Lathe profile point: height and radius about the y axis.
struct Ring
{
    float y;
    float r;
};

// Turns a profile about the y axis, one flat face per segment and band. Faces are turned away
// from the origin, which lies inside every shape built this way.
void Lathe(Mesh& mesh, const std::vector<Ring>& profile, int segments)
{
    // The modulo makes the last segment end on exactly the points the first one began with. With
    // 12 segments, j = 12 becomes 0; the sine of a full turn in floats would be slightly off zero
    // and leave a hairline seam.
    auto at = [segments](const Ring& ring, int j) {
        float phi = 2.0f * math::pi * static_cast<float>(j % segments) / static_cast<float>(segments);
        return Vec3(ring.r * std::cos(phi), ring.y, ring.r * std::sin(phi));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k)
    {
        const Ring& top = profile[k];
        const Ring& bottom = profile[k + 1];
        for (int j = 0; j < segments; ++j)
        {
            Vec3 a = at(top, j), b = at(top, j + 1), c = at(bottom, j + 1), d = at(bottom, j);
            // A ring of radius zero is a single point, so two of the quad's corners coincide and
            // one triangle is enough. The mean of the corners serves as the outward direction,
            // because it points away from the origin.
            if (top.r <= 0.0f)
                mesh.AddFlatTriangle(a, c, d, (a + c + d) / 3.0f);
            else if (bottom.r <= 0.0f)
                mesh.AddFlatTriangle(a, b, c, (a + b + c) / 3.0f);
            else
                mesh.AddFlatQuad(a, b, c, d, (a + b + c + d) * 0.25f);
        }
    }
}

// Theta is measured from the top: 0 is the upper pole, half pi the equator and pi the lower pole.
// The result has steps + 1 rings, running downwards when toTheta is the larger angle.
std::vector<Ring> SphereProfile(float radius, float centreY, float fromTheta, float toTheta, int steps)
{
    std::vector<Ring> out;
    for (int i = 0; i <= steps; ++i)
    {
        float theta = fromTheta + (toTheta - fromTheta) * static_cast<float>(i) / static_cast<float>(steps);
        float r = radius * std::sin(theta);
        // The sine of pi in floats is tiny but not zero. Snapping it to 0 lets Lathe recognise the
        // pole and close it with triangles.
        out.push_back({centreY + radius * std::cos(theta), std::fabs(r) < 1e-6f ? 0.0f : r});
    }
    return out;
}

// An unknown name gives null, which Primitive passes on. The cylinder's profile starts and ends on
// the axis, at y = 1 and y = -1, so Lathe closes both ends with caps.
std::shared_ptr<Mesh> BuildPrimitive(std::string_view name)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::string(name);
    if (name == "cube")
        return Mesh::CreateBox({1, 1, 1});
    // Eight bands of 12 segments: the two pole bands give 12 triangles each and the six between
    // them 24 each, 168 in all.
    if (name == "sphere")
        Lathe(*mesh, SphereProfile(0.5f, 0.0f, 0.0f, math::pi, 8), 12);
    else if (name == "capsule")
    {
        // Two half spheres of radius 0.5 centred at y = 0.5 and y = -0.5. The last ring of the
        // upper half and the first of the lower half both have radius 0.5, so the band between
        // them becomes the straight side and the capsule is 2 high.
        std::vector<Ring> profile = SphereProfile(0.5f, 0.5f, 0.0f, math::pi * 0.5f, 3);
        std::vector<Ring> lower = SphereProfile(0.5f, -0.5f, math::pi * 0.5f, math::pi, 3);
        profile.insert(profile.end(), lower.begin(), lower.end());
        Lathe(*mesh, profile, 12);
    }
    else if (name == "cylinder")
        Lathe(*mesh, {{1.0f, 0.0f}, {1.0f, 0.5f}, {-1.0f, 0.5f}, {-1.0f, 0.0f}}, 16);
    else if (name == "plane")
        mesh->AddFlatQuad({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, math::up);
    else if (name == "quad")
        mesh->AddFlatQuad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, math::back);
    else
        return nullptr;
    return mesh;
}

Bounds BoundsOf(const std::vector<Vec3>& points)
{
    // Without this check, points[0] would read past an empty list.
    if (points.empty())
        return {};
    Vec3 mn = points[0], mx = points[0];
    for (const Vec3& p : points)
    {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::FromMinMax(mn, mx);
}
} // namespace

Mesh::Mesh() : uniqueId(NextMeshId()) {}

// Lets the graphics device drop what it holds for this mesh. There may be no current device, for
// instance when a mesh is destroyed late in shutdown.
Mesh::~Mesh()
{
    if (GraphicsDevice* device = GraphicsDevice::Current())
        device->Forget(*this);
}

// The copy gets its own id and does not take over the read-only flag, the primitive name or the
// asset path. That is what makes a copied primitive editable, and the codec then writes it out in
// full.
Mesh::Mesh(const Mesh& other)
    : name(other.name), vertexList(other.vertexList), normalList(other.normalList), uvList(other.uvList),
      colorList(other.colorList), indexList(other.indexList), localBounds(other.localBounds), uniqueId(NextMeshId())
{}

// Refusal is a logged error and a false result, not an exception, so callers have to return when
// they get false.
bool Mesh::CheckWritable(const char* what)
{
    if (!readOnly)
        return true;
    Log::Error(std::string("Mesh: ") + what + " on the shared primitive '" + primitive +
               "' was refused; change a copy (std::make_shared<Mesh>(*mesh)) instead");
    return false;
}

// Raises the version so that anyone holding data derived from this mesh can tell it is out of
// date.
void Mesh::Changed()
{
    ++changeVersion;
}

void Mesh::GrowBounds(size_t firstNew)
{
    // The mesh was empty before, so the box restarts as a point at the first vertex. Growing the
    // default bounds instead could stretch the box back to the origin for a shape far away from
    // it. At least one vertex must have been added by now.
    if (firstNew == 0)
        localBounds = Bounds{vertexList.front(), Vec3(0.0f)};
    for (size_t i = firstNew; i < vertexList.size(); ++i)
        localBounds.Encapsulate(vertexList[i]);
}

void Mesh::SetVertices(std::vector<Vec3> v)
{
    // Bounds depend on the vertices alone, so this is the one list setter that rebuilds them, and
    // it does so when Replace reports success.
    if (Replace(vertexList, std::move(v), "SetVertices"))
        localBounds = BoundsOf(vertexList);
}
void Mesh::SetNormals(std::vector<Vec3> n)
{
    Replace(normalList, std::move(n), "SetNormals");
}
void Mesh::SetUV(std::vector<Vec2> t)
{
    Replace(uvList, std::move(t), "SetUV");
}
void Mesh::SetColors(std::vector<Color> c)
{
    Replace(colorList, std::move(c), "SetColors");
}
void Mesh::SetTriangles(std::vector<uint32_t> indices)
{
    if (!CheckWritable("SetTriangles"))
        return;
    if (indices.size() % 3 != 0)
    {
        Log::Error("Mesh '" + name + "': SetTriangles needs three indices per triangle, got " +
                   std::to_string(indices.size()));
        return;
    }
    // The whole list is checked before it is taken, so a refused call keeps the old triangles.
    // With 4 vertices, indices 0 to 3 pass and 4 is refused.
    for (uint32_t i : indices)
        if (i >= vertexList.size())
        {
            Log::Error("Mesh '" + name + "': triangle index " + std::to_string(i) + " is past the " +
                       std::to_string(vertexList.size()) + " vertices");
            return;
        }
    indexList = std::move(indices);
    Changed();
}

void Mesh::Clear()
{
    if (!CheckWritable("Clear"))
        return;
    vertexList.clear();
    normalList.clear();
    uvList.clear();
    colorList.clear();
    indexList.clear();
    localBounds = {};
    Changed();
}

// Sums the face normals at each vertex and scales the sums to unit length. Vertices shared by
// several triangles come out smooth, and unshared ones keep their face's direction.
void Mesh::RecalculateNormals()
{
    if (!CheckWritable("RecalculateNormals"))
        return;
    std::vector<Vec3> n(vertexList.size(), Vec3(0.0f));
    // Written as t + 2 < size because size - 2 would wrap round to a huge number on an empty list.
    for (size_t t = 0; t + 2 < indexList.size(); t += 3)
    {
        uint32_t a = indexList[t], b = indexList[t + 1], c = indexList[t + 2];
        // Area-weighted: the unnormalised cross product.
        Vec3 face = glm::cross(vertexList[b] - vertexList[a], vertexList[c] - vertexList[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vec3& v : n)
        v = math::Normalized(v);
    normalList = std::move(n);
    Changed();
}

// Callers check CheckWritable first and pass local arrays, since the corners may be reordered in
// place. The outward vector just picks the side, so its length does not matter. Corners must run
// in order around a convex outline, because the triangles fan out from the first.
void Mesh::AddFlatPolygon(Vec3* p, Vec2* t, int count, Vec3 outward)
{
    // The sum points along the normal and is twice the area long. A unit square (0,0), (1,0),
    // (1,1), (0,1) in the xy plane gives (0,0,2); with outward (0,0,-1) the dot product is -2 and
    // the corner order becomes 0, 3, 2, 1.
    Vec3 face(0.0f);
    for (int k = 1; k + 1 < count; ++k)
        face += glm::cross(p[k] - p[0], p[k + 1] - p[0]);
    if (glm::dot(face, outward) < 0.0f)
    {
        // Walk the edge the other way round, keeping the first corner.
        std::reverse(p + 1, p + count);
        // Texture coordinates turn with the corners, so each corner keeps its own.
        std::reverse(t + 1, t + count);
        face = -face;
    }
    Vec3 n = math::Normalized(face);
    // Taken before the new corners go in, as both the indices and GrowBounds count from here.
    auto base = static_cast<uint32_t>(vertexList.size());
    // Corners are appended to every list in use so that they stay parallel. White is added when
    // the mesh already has colours; otherwise the colour list stays empty.
    for (int k = 0; k < count; ++k)
    {
        vertexList.push_back(p[k]);
        normalList.push_back(n);
        uvList.push_back(t[k]);
        if (!colorList.empty())
            colorList.push_back(Color::White());
    }
    // A polygon of n corners gives n - 2 triangles. A quad with base 8 adds 8, 9, 10 and 8, 10,
    // 11.
    for (uint32_t k = 1; k + 1 < static_cast<uint32_t>(count); ++k)
        indexList.insert(indexList.end(), {base, base + k, base + k + 1});
    GrowBounds(base);
    Changed();
}

void Mesh::AddFlatTriangle(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, Vec2 ta, Vec2 tb, Vec2 tc)
{
    if (!CheckWritable("AddFlatTriangle"))
        return;
    Vec3 p[3] = {a, b, c};
    Vec2 t[3] = {ta, tb, tc};
    AddFlatPolygon(p, t, 3, outward);
}

// The corners go round the edge, a to d, and get texture coordinates (0,0), (1,0), (1,1) and (0,1)
// in that order.
void Mesh::AddFlatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward)
{
    if (!CheckWritable("AddFlatQuad"))
        return;
    Vec3 p[4] = {a, b, c, d};
    Vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    AddFlatPolygon(p, t, 4, outward);
}

// Centred on the origin. Each of the six faces has its own four corners, giving 24 vertices and 12
// triangles, so the edges stay hard.
std::shared_ptr<Mesh> Mesh::CreateBox(const Vec3& size)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "box";
    Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f})
        {
            // Two axes spanning the face, then its four corners in order around the edge.
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // For size 2, axis 0 and sign 1, the corners are (1,-1,-1), (1,1,-1), (1,1,1) and
            // (1,-1,1). The opposite face uses the same order and would face inwards, but
            // AddFlatPolygon turns it round using this normal.
            Vec3 n(0.0f);
            n[axis] = sign;
            Vec3 corner[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k)
            {
                corner[k][axis] = sign * h[axis];
                corner[k][u] = su[k] * h[u];
                corner[k][v] = sv[k] * h[v];
            }
            mesh->AddFlatQuad(corner[0], corner[1], corner[2], corner[3], n);
        }
    return mesh;
}

// Replaces the mesh's contents with all parts, each moved by its transform. The result is built in
// local lists and moved in at the end, so this mesh can itself be one of the parts. Parts without
// a mesh are skipped.
void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts)
{
    if (!CheckWritable("CombineMeshes"))
        return;
    // If one part has colours, the vertices of parts without them are filled with white; if none
    // has, the result carries no colour list.
    bool anyColors = false;
    size_t vertexTotal = 0, indexTotal = 0;
    for (const CombineInstance& p : parts)
        if (p.mesh)
        {
            anyColors |= !p.mesh->colorList.empty();
            vertexTotal += p.mesh->vertexList.size();
            indexTotal += p.mesh->indexList.size();
        }
    std::vector<Vec3> v, n;
    std::vector<Vec2> t;
    std::vector<Color> c;
    std::vector<uint32_t> idx;
    v.reserve(vertexTotal);
    n.reserve(vertexTotal);
    t.reserve(vertexTotal);
    idx.reserve(indexTotal);
    for (const CombineInstance& p : parts)
    {
        if (!p.mesh)
            continue;
        const Mesh& m = *p.mesh;
        // Indices of this part shift by the vertices already gathered: after a box of 24, its
        // index 0 becomes 24.
        auto base = static_cast<uint32_t>(v.size());
        glm::mat3 linear(p.transform);
        // The inverse transpose keeps normals at right angles to a surface under uneven scaling.
        // Scaling x by 2 turns the surface direction (1,-1,0) into (2,-1,0) and the normal (1,1,0)
        // into (0.5,1,0), whose dot product is still 0. The transform must be invertible.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        // Negative when an odd number of axes is flipped: scale (-1,1,1) mirrors, while (-1,-1,1)
        // is just a half turn.
        bool mirrored = glm::determinant(linear) < 0.0f;
        for (size_t i = 0; i < m.vertexList.size(); ++i)
        {
            v.push_back(math::TransformPoint(p.transform, m.vertexList[i]));
            // A part with fewer normals or texture coordinates than vertices is padded with zeros,
            // which keeps the lists parallel.
            n.push_back(i < m.normalList.size() ? math::Normalized(normalMatrix * m.normalList[i]) : Vec3(0.0f));
            t.push_back(i < m.uvList.size() ? m.uvList[i] : Vec2(0.0f));
            if (anyColors)
                c.push_back(i < m.colorList.size() ? m.colorList[i] : Color::White());
        }
        for (size_t k = 0; k + 2 < m.indexList.size(); k += 3)
        {
            uint32_t a = m.indexList[k], b = m.indexList[k + 1], d = m.indexList[k + 2];
            if (mirrored)
                std::swap(b, d); // a mirror turns faces inside out; swap to keep the front side
            idx.insert(idx.end(), {base + a, base + b, base + d});
        }
    }
    vertexList = std::move(v);
    normalList = std::move(n);
    uvList = std::move(t);
    colorList = std::move(c);
    indexList = std::move(idx);
    localBounds = BoundsOf(vertexList);
    Changed();
}

std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts)
{
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Combined Mesh";
    mesh->CombineMeshes(parts);
    return mesh;
}

const std::vector<std::string>& Mesh::PrimitiveNames()
{
    static const std::vector<std::string> names{"cube", "sphere", "capsule", "cylinder", "plane", "quad"};
    return names;
}

// Callers asking for the same name share one mesh, built on first use and kept by the cache.
std::shared_ptr<Mesh> Mesh::Primitive(std::string_view primitiveName)
{
    static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
    if (auto it = cache.find(primitiveName); it != cache.end())
        return it->second;
    std::shared_ptr<Mesh> mesh = BuildPrimitive(primitiveName);
    if (!mesh)
        return nullptr;
    // The cube arrives from CreateBox named "box", so the name is set again here.
    mesh->name = std::string(primitiveName);
    mesh->primitive = std::string(primitiveName);
    // Locked after building, since adding faces to a read-only mesh would be refused. The lock
    // keeps one user's edit from changing the shape for the others.
    mesh->readOnly = true;
    cache.emplace(std::string(primitiveName), mesh);
    return mesh;
}

// --- OBJ files -------------------------------------------------------------------------------

namespace {
// Reads the v, vn, vt and f lines and ignores the rest. The mesh is filled after the last line, so
// a parse error leaves it untouched.
bool ParseObj(std::istream& in, Mesh& mesh, std::string& error)
{
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    std::vector<Vec3> outV, outN;
    std::vector<Vec2> outT;
    std::vector<uint32_t> indices;
    // OBJ numbers positions, texture coordinates and normals separately, while a mesh has one
    // index for all. Each distinct triple becomes one vertex: 1/1/1 used twice is stored once, and
    // 1/2/1 adds a second vertex at the same position.
    std::map<std::tuple<int, int, int>, uint32_t> corners;
    bool anyNormals = false;
    std::string line;
    int lineNo = 0;
    // OBJ indices are 1-based; negative ones count back from the last element read so far.
    auto resolve = [](int i, size_t count) -> int {
        // With 8 elements read, 8 and -1 both give 7 and 9 gives -2, meaning out of range. An
        // index left out stays 0 and gives -1.
        if (i > 0)
            return i - 1 < static_cast<int>(count) ? i - 1 : -2;
        if (i < 0)
            return static_cast<int>(count) + i >= 0 ? static_cast<int>(count) + i : -2;
        return -1;
    };
    while (std::getline(in, line))
    {
        ++lineNo;
        std::istringstream s(line);
        std::string tag;
        s >> tag;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (tag == "v" || tag == "vn")
        {
            Vec3 p;
            if (!(s >> p.x >> p.y >> p.z))
                return fail("expected three numbers after '" + tag + "'");
            p.x = -p.x; // right-handed file, left-handed world
            (tag == "v" ? positions : normals).push_back(p);
        }
        else if (tag == "vt")
        {
            Vec2 t;
            if (!(s >> t.x >> t.y))
                return fail("expected two numbers after 'vt'");
            uvs.push_back(t);
        }
        else if (tag == "f")
        {
            std::vector<uint32_t> face;
            std::string corner;
            while (s >> corner)
            {
                int vi = 0, ti = 0, ni = 0;
                // The fullest pattern goes first. A bare %d also matches the start of every longer
                // form, so trying it early would lose the texture and normal indices.
                if (std::sscanf(corner.c_str(), "%d/%d/%d", &vi, &ti, &ni) != 3 &&
                    std::sscanf(corner.c_str(), "%d//%d", &vi, &ni) != 2 &&
                    std::sscanf(corner.c_str(), "%d/%d", &vi, &ti) != 2 && std::sscanf(corner.c_str(), "%d", &vi) != 1)
                    return fail("bad face corner '" + corner + "'");
                int v = resolve(vi, positions.size()), t = resolve(ti, uvs.size()), n = resolve(ni, normals.size());
                // A corner needs a position, so a missing one fails as well; texture coordinate
                // and normal may be left out and fail just when out of range.
                if (v < 0 || t == -2 || n == -2)
                    return fail("face corner '" + corner + "' points past the data read so far");
                auto key = std::make_tuple(v, t, n);
                // emplace keeps an existing entry, so the new number counts just for a first
                // sighting, when it equals the slot filled below.
                auto [it, added] = corners.emplace(key, static_cast<uint32_t>(outV.size()));
                if (added)
                {
                    outV.push_back(positions[static_cast<size_t>(v)]);
                    outT.push_back(t >= 0 ? uvs[static_cast<size_t>(t)] : Vec2(0.0f));
                    outN.push_back(n >= 0 ? normals[static_cast<size_t>(n)] : Vec3(0.0f));
                    anyNormals |= n >= 0;
                }
                face.push_back(it->second);
            }
            // Larger faces are split into a fan: corners 0, 1, 2, 3 give 0, 2, 1 and 0, 3, 2.
            if (face.size() < 3)
                return fail("a face needs at least three corners");
            // Fan, with the winding reversed to undo the mirror.
            for (size_t k = 1; k + 1 < face.size(); ++k)
                indices.insert(indices.end(), {face[0], face[k + 1], face[k]});
        }
    }
    if (indices.empty())
    {
        error = "no faces";
        return false;
    }
    // The order matters: SetTriangles checks against the vertices, and RecalculateNormals needs
    // both.
    mesh.SetVertices(std::move(outV));
    mesh.SetUV(std::move(outT));
    mesh.SetTriangles(std::move(indices));
    // One normal anywhere in the file is enough to use the file's own; corners without one then
    // keep a zero normal.
    if (anyNormals)
        mesh.SetNormals(std::move(outN));
    else
        mesh.RecalculateNormals();
    return true;
}
} // namespace

std::shared_ptr<Mesh> Mesh::LoadAsset(const std::string& fileName, std::string& error)
{
    static std::map<std::string, std::weak_ptr<Mesh>> cache;
    if (auto it = cache.find(fileName); it != cache.end())
        if (auto alive = it->second.lock())
            return alive;
    std::ifstream in(fileName);
    if (!in)
    {
        error = "cannot open " + fileName;
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    if (!ParseObj(in, *mesh, error))
        return nullptr;
    // The path makes the codec save a reference to the file. When it comes back empty, the file
    // name serves as the mesh's name and the codec writes the data inline.
    mesh->assetPath = AssetPathOf(fileName);
    mesh->name = mesh->assetPath.empty() ? fileName : mesh->assetPath;
    cache[fileName] = mesh;
    return mesh;
}

// --- Field codec -----------------------------------------------------------------------------

nlohmann::json FieldCodec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v, SaveContext& ctx)
{
    if (!v)
        return nullptr;
    // A primitive is saved as its bare name and a loaded file as its path, so full vertex data is
    // written just for meshes made in code or copied. Bounds are left out because SetVertices
    // rebuilds them on reading.
    if (!v->primitiveName().empty())
        return v->primitiveName();
    if (!v->assetPath.empty())
        return nlohmann::json{{"asset", v->assetPath}};
    nlohmann::json out;
    out["vertices"] = FieldCodec<std::vector<Vec3>>::Write(v->vertices(), ctx);
    out["normals"] = FieldCodec<std::vector<Vec3>>::Write(v->normals(), ctx);
    out["uv"] = FieldCodec<std::vector<Vec2>>::Write(v->uv(), ctx);
    if (!v->colors().empty())
        out["colors"] = FieldCodec<std::vector<Color>>::Write(v->colors(), ctx);
    out["triangles"] = v->triangles();
    if (!v->name.empty())
        out["name"] = v->name;
    return out;
}

// The field is replaced once a new mesh is complete. A failure is reported to the context and
// leaves the old mesh in place.
void FieldCodec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>& v, const nlohmann::json& j, LoadContext& ctx)
{
    if (j.is_null())
    {
        v.reset();
        return;
    }
    if (j.is_string())
    {
        // A bare string means a primitive here, while for a material field it is an asset path;
        // mesh files need the {"asset": ...} form.
        const auto& name = j.get_ref<const std::string&>();
        if (auto mesh = Mesh::Primitive(name))
        {
            v = mesh;
            return;
        }
        std::string list;
        for (const std::string& p : Mesh::PrimitiveNames())
            list += (list.empty() ? "" : ", ") + p;
        ctx.Error("unknown primitive mesh '" + name + "' (expected one of " + list + ", or {\"asset\": ...})");
        return;
    }
    if (j.is_object() && j.contains("asset"))
    {
        if (!j["asset"].is_string())
        {
            LoadContext::Scope scope(ctx, "asset");
            ctx.Error("expected a path under assets/");
            return;
        }
        std::string path = j["asset"].get<std::string>();
        std::string fileName = ctx.ResolveAsset(path);
        if (fileName.empty())
            return;
        std::string error;
        auto mesh = Mesh::LoadAsset(fileName, error);
        if (!mesh)
        {
            ctx.Error("mesh '" + path + "' could not be loaded: " + error);
            return;
        }
        v = mesh;
        return;
    }
    if (j.is_object() && j.contains("vertices") && j.contains("triangles"))
    {
        size_t before = ctx.problems.size();
        std::vector<Vec3> vertices, normals;
        std::vector<Vec2> uv;
        std::vector<Color> colors;
        // Read as signed numbers so that a negative index can be reported as written instead of
        // turning into a huge unsigned one.
        std::vector<int> triangles;
        // A missing key leaves its list empty. The reference is stripped from the type because
        // codecs are specialised on plain types.
        auto read = [&](const char* key, auto& out) {
            if (!j.contains(key))
                return;
            LoadContext::Scope scope(ctx, key);
            FieldCodec<std::remove_reference_t<decltype(out)>>::Read(out, j[key], ctx);
        };
        read("vertices", vertices);
        read("normals", normals);
        read("uv", uv);
        read("colors", colors);
        read("triangles", triangles);
        if (ctx.problems.size() != before)
            return;
        LoadContext::Scope scope(ctx, "triangles");
        if (triangles.size() % 3 != 0)
        {
            ctx.Error("expected three indices per triangle");
            return;
        }
        std::vector<uint32_t> indices;
        // SetTriangles makes the same check but just logs. Checking here puts the problem in the
        // context under "triangles" and drops the mesh.
        for (int i : triangles)
        {
            if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            {
                ctx.Error("index " + std::to_string(i) + " is outside the " + std::to_string(vertices.size()) +
                          " vertices");
                return;
            }
            indices.push_back(static_cast<uint32_t>(i));
        }
        auto mesh = std::make_shared<Mesh>();
        mesh->name = j.value("name", std::string("Mesh"));
        // Taken now because the vertex list is moved away on the next line. Optional lists are
        // used when they have one entry per vertex: with 4 vertices and 3 normals, the normals are
        // recalculated, and a uv or colour list of the wrong length is left out.
        size_t count = vertices.size();
        mesh->SetVertices(std::move(vertices));
        if (uv.size() == count)
            mesh->SetUV(std::move(uv));
        if (colors.size() == count)
            mesh->SetColors(std::move(colors));
        mesh->SetTriangles(std::move(indices));
        if (normals.size() == count)
            mesh->SetNormals(std::move(normals));
        else
            mesh->RecalculateNormals();
        v = mesh;
        return;
    }
    ctx.Error("expected a primitive name, {\"asset\": \"file.obj\"} or {\"vertices\": [...], \"triangles\": [...]}");
}
} // namespace ft
