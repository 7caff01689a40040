// Merging children's meshes into their parent: what is merged and switched off, the merged
// geometry in the parent's space, the material and collider taken on, undoing it, and the two
// misuses that remove the component (combining twice, undoing without a combine).
#include "harness/SceneHarness.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "presentation/CombineMeshes.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
// Drives the combine component through its two calls, EnableMeshNewCollider and DisableMesh, and
// reads the outcome from the parent's components, the children's active flags and the log. The
// fixture gives the parent an empty mesh filter and a renderer; a test adds its objects, steps one
// frame through Start and then calls the component directly. Misuse makes the component remove
// itself, so whether it is still there is asked of the object and not of the stored reference.
constexpr const char* firstError = "This object already contains mesh data. (This may occur when adding the Combine "
                                   "script to an existing mesh. Please take a quick look at the Readme to find out "
                                   "how to use the combine script as intended).";
constexpr const char* secondError = "There is no mesh data to disable. (This may occur when adding the Combine script "
                                    "to an existing mesh. Please take a quick look at the Readme to find out how to "
                                    "use the combine script as intended.)";

struct CombineMeshesTest : ::testing::Test
{
    // Members are initialised in this order: the harness has to exist before the parent is created
    // in it, and the parent before the component is added to it.
    SceneHarness h;
    GameObject& root = h.Create("Walls");
    // Not to be used once Removed() is true: the component it refers to has then been taken off
    // the object.
    CombineMeshes& combine = root.AddComponent<CombineMeshes>();
    std::shared_ptr<Material> rock = std::make_shared<Material>();

    CombineMeshesTest()
    {
        // The parent stands away from the origin so that the space of the merged mesh can be told
        // apart: vertices left in world space would span x 7.5..12.5 and not -2.5..2.5.
        root.transform().SetPosition({10, 0, 0});
        root.AddComponent<MeshFilter>();
        root.AddComponent<MeshRenderer>();
    }
    /// A child cube at a world position with a box collider, rendered with `material`.
    GameObject& Cube(const std::string& name, const Vec3& at, std::shared_ptr<Material> material, Transform* parent = nullptr)
    {
        GameObject& c = h.Create(name, parent ? parent : &root.transform());
        // Set after parenting and in world space, so a nested cube lands at the given point
        // whatever its parent's position: Nested at (10, 3, 0) under B at (12, 1, 0) sits at (-2,
        // 2, 0) locally.
        c.transform().SetPosition(at);
        c.AddComponent<MeshFilter>().mesh = Mesh::Primitive("cube");
        c.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
        c.AddComponent<BoxCollider>();
        return c;
    }
    void Start() { h.StepFrames(1); }
    bool Removed() const { return root.GetComponent<CombineMeshes>() == nullptr; }
};

TEST_F(CombineMeshesTest, MergesTheChildrensMeshesIntoTheParentsSpace)
{
    GameObject& a = Cube("A", {8, 1, 0}, rock);
    GameObject& b = Cube("B", {12, 1, 0}, std::make_shared<Material>());
    GameObject& nested = Cube("Nested", {10, 3, 0}, rock, &b.transform());
    GameObject& empty = h.Create("Marker", &root.transform());
    empty.AddComponent<MeshFilter>(); // a holder without a mesh
    Start();
    combine.EnableMeshNewCollider();

    const Mesh* merged = root.GetComponent<MeshFilter>()->mesh.get();
    ASSERT_NE(merged, nullptr);
    // A, B and Nested count; the marker's empty filter adds no triangles.
    EXPECT_EQ(merged->triangleCount(), 3 * Mesh::Primitive("cube")->triangleCount());
    // In the parent's own space: A's cube spans x 7.5..8.5 in the world, -2.5..-1.5 locally.
    EXPECT_NEAR(merged->bounds().Min().x, -2.5f, 1e-4f);
    // B's cube spans x 11.5..12.5 in the world, 1.5..2.5 locally. The top comes from Nested: its
    // centre at y 3 plus half a cube.
    EXPECT_NEAR(merged->bounds().Max().x, 2.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().Max().y, 3.5f, 1e-4f);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // Nested hangs under B, which is off already, but activeSelf reads its own flag: it has to be
    // switched off itself.
    EXPECT_FALSE(nested.activeSelf());
    EXPECT_TRUE(empty.activeSelf()) << "a child without a mesh is neither merged nor switched off";
    EXPECT_TRUE(root.activeSelf());
    // B has a material of its own, so taking B's would fail here.
    EXPECT_EQ(root.GetComponent<MeshRenderer>()->sharedMaterial(), rock) << "the first child's material";
    MeshCollider* collider = root.GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    // The same number of indices as the merged mesh: the collider covers all three cubes, not one
    // of them.
    EXPECT_EQ(collider->indices().size(), merged->triangles().size());
    // The parent, A, B, Nested and Marker: the list also holds filters that have no mesh and were
    // skipped in the merge.
    ASSERT_EQ(combine.meshFilters.size(), 5u);
    EXPECT_EQ(combine.meshFilters[0].get(), root.GetComponent<MeshFilter>()) << "the object's own first";

    combine.DisableMesh();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_TRUE(nested.activeSelf());
    EXPECT_EQ(root.GetComponent<MeshFilter>()->mesh, nullptr);
    EXPECT_EQ(root.GetComponent<MeshRenderer>()->sharedMaterial(), nullptr);
    EXPECT_EQ(root.GetComponent<MeshCollider>(), nullptr);
    // A proper undo keeps the component, which the second combine below depends on.
    EXPECT_FALSE(Removed());

    // Undone, it combines again.
    combine.EnableMeshNewCollider();
    EXPECT_NE(root.GetComponent<MeshFilter>()->mesh, nullptr);
    EXPECT_FALSE(a.activeSelf());
}

TEST_F(CombineMeshesTest, CombiningTwiceRemovesTheComponentWithTheFirstError)
{
    Cube("A", {8, 1, 0}, rock);
    Start();
    combine.EnableMeshNewCollider();
    ASSERT_FALSE(Removed());
    h.ExpectError(firstError);
    // The parent still holds the merged mesh from the first call, and that is what makes this one
    // a misuse.
    combine.EnableMeshNewCollider();
    EXPECT_TRUE(h.log.Contains(LogLevel::Error, firstError));
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Combine script removed."));
    EXPECT_TRUE(Removed());
    EXPECT_NE(root.GetComponent<MeshFilter>()->mesh, nullptr) << "the first combine stays";
}

TEST_F(CombineMeshesTest, UndoingWithoutACombineRemovesTheComponentWithTheSecondError)
{
    Cube("A", {8, 1, 0}, rock);
    Start();
    h.ExpectError(secondError);
    combine.DisableMesh();
    EXPECT_TRUE(h.log.Contains(LogLevel::Error, secondError));
    // The two misuses have separate messages; the undo must not report the combine's.
    EXPECT_FALSE(h.log.Contains(LogLevel::Error, firstError));
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Combine script removed."));
    EXPECT_TRUE(Removed());
    EXPECT_TRUE(h.Find("Walls/A").activeSelf());
}

TEST_F(CombineMeshesTest, NothingToCombineSaysSoAndChangesNothing)
{
    Start();
    // The parent has a filter but no children yet. This is reported as information, not as an
    // error, and the component stays for a later try.
    combine.EnableMeshNewCollider();
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "There are no child meshes to combine."));
    EXPECT_EQ(root.GetComponent<MeshFilter>()->mesh, nullptr);
    EXPECT_FALSE(Removed());

    // Children, but none with a mesh filter: only the object's own holder is found.
    h.Create("Marker", &root.transform());
    combine.EnableMeshNewCollider();
    // The log keeps the message from the first call, so the second one brings the count to two.
    EXPECT_EQ(h.log.Count(LogLevel::Info, "There are no child meshes to combine."), 2);
    EXPECT_EQ(root.GetComponent<MeshFilter>()->mesh, nullptr);
    EXPECT_EQ(root.GetComponent<MeshCollider>(), nullptr);
    EXPECT_FALSE(Removed());
    // Two attempts that merged nothing do not count as a combine, so the undo is still a misuse.
    h.ExpectError(secondError);
    combine.DisableMesh();
    EXPECT_TRUE(Removed()) << "nothing was combined, so there is nothing to undo";
}

TEST_F(CombineMeshesTest, AnObjectWithoutItsOwnRendererGetsOne)
{
    // Unlike the fixture's parent, this one is given neither a filter nor a renderer, so both have
    // to come with the component or its combine.
    GameObject& bare = h.Create("Bare");
    CombineMeshes& c = bare.AddComponent<CombineMeshes>();
    Cube("A", {1, 0, 0}, rock, &bare.transform());
    Start();
    c.EnableMeshNewCollider();
    ASSERT_NE(bare.GetComponent<MeshFilter>(), nullptr);
    ASSERT_NE(bare.GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(bare.GetComponent<MeshFilter>()->mesh, nullptr);
    EXPECT_EQ(bare.GetComponent<MeshRenderer>()->sharedMaterial(), rock);
}
} // namespace
} // namespace ft
