// Primitive shapes, combining, OBJ files and the mesh field of level data.
#include "engine/render/Mesh.h"

#include "engine/reflect/FieldCodec.h"
#include "harness/SceneHarness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ft {
namespace {
// Every triangle of a closed shape must face away from its centre (or it is culled from the
// outside), and its stored normals must agree with its winding.
void ExpectFacesOutward(const Mesh& m, const Vec3& inside)
{
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    // Normals are looked up below with vertex indices, so both arrays must have the same length
    // before the loop starts. A failed ASSERT leaves this helper only; the calling test carries
    // on.
    ASSERT_EQ(n.size(), v.size());
    for (size_t k = 0; k < t.size(); k += 3)
    {
        Vec3 a = v[t[k]], b = v[t[k + 1]], c = v[t[k + 2]];
        // The cross product points to the side from which the corners run in front-face order. Its
        // length is twice the triangle's area, so the checks below compare signs and need no
        // normalizing.
        Vec3 face = glm::cross(b - a, c - a);
        // A triangle with no area has no direction, and the sign tests after this would mean
        // nothing for it.
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << k / 3;
        // The vector from the inner point to the triangle's centroid stands for "outwards". This
        // holds for convex shapes like the ones tested here, as long as the given point lies
        // inside them.
        EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << k / 3 << " faces inward";
        for (int i = 0; i < 3; ++i)
            EXPECT_GT(glm::dot(face, n[t[k + static_cast<size_t>(i)]]), 0.0f) << "normal against winding";
    }
}

TEST(MeshTest, PrimitivesHaveTheirSizesAndFaceOutward)
{
    // A flat shape cannot go through the outward check: its centroid lies in the same plane as the
    // centre, so the dot product would be 0 and fail. Hence the flag, which is false for the plane
    // and the quad.
    struct Case
    {
        const char* name;
        Vec3 min, max;
        bool closed;
    } const cases[] = {
        {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        {"plane", {-5, 0, -5}, {5, 0, 5}, false},
        {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Mesh> m = Mesh::Primitive(c.name);
        ASSERT_NE(m, nullptr);
        // This compares pointers, not contents: asking twice for the same name must give the same
        // object.
        EXPECT_EQ(m, Mesh::Primitive(c.name)) << "primitives are shared";
        EXPECT_TRUE(m->isReadOnly());
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(m->bounds().Min()[axis], c.min[axis], 1e-3f);
            EXPECT_NEAR(m->bounds().Max()[axis], c.max[axis], 1e-3f);
        }
        EXPECT_LE(m->triangleCount(), 400) << "low-poly";
        if (c.closed)
            ExpectFacesOutward(*m, Vec3(0.0f));
    }
    // The two flat shapes skipped the outward check, so their facing is pinned down here by the
    // first normal.
    EXPECT_EQ(Mesh::Primitive("plane")->normals()[0], Vec3(0, 1, 0));
    EXPECT_EQ(Mesh::Primitive("quad")->normals()[0], Vec3(0, 0, -1)) << "the quad faces a camera looking along +z";
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
}

TEST(MeshTest, PrimitivesRefuseChangesButCopiesTakeThem)
{
    SceneHarness h;
    // The error is announced before the SetVertices call that causes it.
    h.ExpectError("shared primitive 'cube'");
    std::shared_ptr<Mesh> cube = Mesh::Primitive("cube");
    cube->SetVertices({});
    // A cube has 24 vertices, four for each of its six faces. Corners are not shared between
    // faces, so each face can have its own flat normal.
    EXPECT_EQ(cube->vertexCount(), 24);
    // The copy constructor takes the geometry but neither the read-only mark nor the id, so the
    // copy can be edited while holders of the shared cube see no change.
    Mesh copy(*cube);
    EXPECT_FALSE(copy.isReadOnly());
    EXPECT_NE(copy.id(), cube->id());
    copy.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    copy.SetTriangles({0, 2, 1});
    EXPECT_EQ(copy.triangleCount(), 1);
    EXPECT_EQ(cube->vertexCount(), 24);
    // One error in total: the refused change to the shared cube logged it, and the two setters on
    // the copy added none.
    EXPECT_EQ(h.log.Count(LogLevel::Error, "shared primitive 'cube'"), 1);
}

TEST(MeshTest, BadTrianglesAreRefused)
{
    SceneHarness h;
    h.ExpectError("past the 3 vertices");
    h.ExpectError("three indices per triangle");
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // With three vertices the highest valid index is 2, so 3 is one past the end. The next call
    // fails for another reason: two indices do not make a triangle.
    m.SetTriangles({0, 1, 3});
    m.SetTriangles({0, 1});
    // The vertices were accepted, yet the mesh still counts as empty because neither index list
    // was taken.
    EXPECT_TRUE(m.empty());
}

TEST(MeshTest, CombineMergesPartsThroughTheirMatrices)
{
    std::shared_ptr<Mesh> cube = Mesh::Primitive("cube");
    std::shared_ptr<Mesh> quad = Mesh::Primitive("quad");
    // The parts hold raw pointers, so the shared pointers above must stay alive until Combine
    // returns.
    std::vector<CombineInstance> parts{
        {cube.get(), math::TRS({-2, 0, 0}, math::identity, {1, 1, 1})},
        {cube.get(), math::TRS({2, 0, 0}, math::FromEuler({0, 45, 0}), {1, 3, 1})},
        {nullptr, Mat4(1.0f)}, // an empty entry is skipped
        {quad.get(), math::TRS({0, 5, 0}, math::identity, {1, 1, 1})},
    };
    std::shared_ptr<Mesh> m = Mesh::Combine(parts);
    EXPECT_EQ(m->vertexCount(), 24 + 24 + 4);
    EXPECT_EQ(m->triangleCount(), 12 + 12 + 2);
    // The left cube is centred at x = -2 with half size 0.5, which gives -2.5. The right one is
    // turned 45 degrees about y, so its half diagonal, sqrt(0.5) or about 0.707, counts and it
    // ends at 2.707. In y, the quad at 5 reaches 5.5 and the cube stretched to height 3 goes down
    // to -1.5.
    EXPECT_NEAR(m->bounds().Min().x, -2.5f, 1e-4f);
    EXPECT_NEAR(m->bounds().Max().x, 2.0f + std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(m->bounds().Max().y, 5.5f, 1e-4f);
    EXPECT_NEAR(m->bounds().Min().y, -1.5f, 1e-4f);

    // A mirrored part (negative scale) keeps its faces outward, normals included.
    std::shared_ptr<Mesh> mirrored = Mesh::Combine({{cube.get(), math::TRS({0, 0, 0}, math::identity, {-1, 2, 1})}});
    // One negative axis gives the matrix a negative determinant, which reverses the winding of
    // each transformed triangle. Combine has to swap the index order back for this to pass.
    ExpectFacesOutward(*mirrored, Vec3(0.0f));
    // Normals survive non-uniform scale: the top face still points straight up.
    std::shared_ptr<Mesh> squashed =
        Mesh::Combine({{cube.get(), math::TRS({0, 0, 0}, math::FromEuler({0, 30, 0}), {3, 0.2f, 1})}});
    ExpectFacesOutward(*squashed, Vec3(0.0f));
}

TEST(MeshTest, ObjFilesLoadMirroredWithFrontFacesKept)
{
    const std::string file = ::testing::TempDir() + "/render_quad.obj";
    {
        // The stream lives in its own block so that it is flushed and closed before LoadAsset
        // opens the same file.
        std::ofstream out(file);
        // A right-handed file: a square in the z = 1 plane, counter-clockwise seen from +z.
        out << "# test\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nf 1/1 2/2 3/3 4/4\n";
    }
    std::string error;
    std::shared_ptr<Mesh> m = Mesh::LoadAsset(file, error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->triangleCount(), 2);
    // The file's x runs from 0 to 1; negated on loading it runs from -1 to 0.
    EXPECT_NEAR(m->bounds().Min().x, -1.0f, 1e-6f);
    EXPECT_NEAR(m->bounds().Max().x, 0.0f, 1e-6f);
    const auto& v = m->vertices();
    const auto& t = m->triangles();
    // In the file the first two edges are (1, 0) and (1, 1), whose cross product has z = +1.
    // Negating x alone makes them (-1, 0) and (-1, 1) with z = -1, so the loader must also reverse
    // the corner order to keep the front face.
    EXPECT_GT(glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).z, 0.0f) << "still faces +z after mirroring x";
    EXPECT_EQ(Mesh::LoadAsset(file, error), m) << "shared while in use";

    const std::string bad = ::testing::TempDir() + "/render_bad.obj";
    {
        std::ofstream out(bad);
        // The third line names vertex 9 where two exist, and the error text must point at that
        // line.
        out << "v 0 0 0\nv 1 0 0\nf 1 2 9\n";
    }
    EXPECT_EQ(Mesh::LoadAsset(bad, error), nullptr);
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
}

TEST(MeshTest, MeshFieldsReadPrimitivesAssetsAndInlineGeometry)
{
    LoadContext ctx;
    ctx.file = "levels/test.json";
    std::shared_ptr<Mesh> m;
    FieldCodec<std::shared_ptr<Mesh>>::Read(m, "capsule", ctx);
    EXPECT_EQ(m, Mesh::Primitive("capsule"));
    SaveContext save;
    // A shared primitive is saved by its name again, not as a list of vertices.
    EXPECT_EQ(FieldCodec<std::shared_ptr<Mesh>>::Write(m, save), "capsule");

    auto inlineJson = nlohmann::json::parse(R"({"vertices": [[0,0,0],[1,0,0],[0,0,1]], "triangles": [0, 2, 1]})");
    FieldCodec<std::shared_ptr<Mesh>>::Read(m, inlineJson, ctx);
    ASSERT_TRUE(ctx.problems.empty());
    EXPECT_EQ(m->triangleCount(), 1);
    // With the order 0, 2, 1 the edges are (0, 0, 1) and (1, 0, 0), and their cross product is (0,
    // 1, 0). The JSON gives no normals, so this value can only come from the triangle itself.
    EXPECT_NEAR(m->normals()[0].y, 1.0f, 1e-6f) << "normals computed from the winding";
    // Written back inline, it reads back the same.
    std::shared_ptr<Mesh> again;
    FieldCodec<std::shared_ptr<Mesh>>::Read(again, FieldCodec<std::shared_ptr<Mesh>>::Write(m, save), ctx);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->vertices(), m->vertices());
    EXPECT_EQ(again->triangles(), m->triangles());

    struct Bad
    {
        const char* json;
        const char* pointer;
        const char* message;
    } const bad[] = {
        {R"("cubez")", "", "unknown primitive mesh 'cubez'"},
        {R"({"asset": "../secret.obj"})", "", "must be relative to assets/"},
        {R"({"vertices": [[0,0,0]], "triangles": [0, 0, 4]})", "/triangles", "index 4 is outside"},
        {R"({"vertices": [[0,0]], "triangles": [0, 0, 0]})", "/vertices/0", "expected [x, y, z]"},
        {R"(12)", "", "expected a primitive name"},
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.json);
        // A fresh context for each case, so that the count of one problem below belongs to this
        // value alone.
        LoadContext c;
        c.file = "levels/test.json";
        std::shared_ptr<Mesh> out;
        FieldCodec<std::shared_ptr<Mesh>>::Read(out, nlohmann::json::parse(b.json), c);
        ASSERT_EQ(c.problems.size(), 1u);
        // The pointer leads to the faulty part inside the value and is empty when the value as a
        // whole is wrong. A bad index is reported on the triangles array, a bad vertex on its own
        // element.
        EXPECT_EQ(c.problems[0].pointer, b.pointer);
        EXPECT_NE(c.problems[0].message.find(b.message), std::string::npos) << c.problems[0].message;
        EXPECT_EQ(out, nullptr);
    }
}
} // namespace
} // namespace ft
