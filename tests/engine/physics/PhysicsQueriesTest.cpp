// Ray, line, sweep and overlap queries: layer masks, triggers, distances, what a hit names.
#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace ft
{
namespace
{
// Along +z from the origin: a trigger, a box on layer 8, a box on the default layer.
struct QueriesTest : PhysicsTest
{
    // Plain pointers to objects that belong to the harness scene, which lives as long as the
    // fixture.
    GameObject* trigger = nullptr;
    GameObject* terrain = nullptr;
    GameObject* wall = nullptr;
    QueriesTest()
    {
        Layers::SetLayerName(8, "Terrain");
        // With 1 m boxes the near faces lie at z = 1.5, 3.5 and 5.5, and the far faces 1 m behind
        // them. The distances in the tests below follow from these numbers.
        trigger = &StaticBox("Trigger", Vec3(0, 0, 2), Vec3(1, 1, 1));
        trigger->GetComponent<BoxCollider>()->isTrigger = true;
        terrain = &StaticBox("Terrain", Vec3(0, 0, 4), Vec3(1, 1, 1));
        terrain->SetLayer(8);
        wall = &StaticBox("Wall", Vec3(0, 0, 6), Vec3(1, 1, 1));
    }
};

TEST_F(QueriesTest, RaycastHonoursLayerMasksAndTriggerChoice)
{
    const uint32_t terrainOnly = Layers::GetMask({"Terrain"});
    struct Case
    {
        const char* name;
        uint32_t mask;
        QueryTriggers triggers;
        // Matters only in the UseGlobal cases; the others set it to true to show that an explicit
        // choice overrides it.
        bool globalTriggers;
        const char* expected; // null: nothing
        float distance;
    } const cases[] = {
        {"all layers, triggers ignored", Layers::All, QueryTriggers::Ignore, true, "Terrain", 3.5f},
        {"terrain masked out", ~terrainOnly, QueryTriggers::Ignore, true, "Wall", 5.5f},
        {"triggers hit when asked", Layers::All, QueryTriggers::Collide, true, "Trigger", 1.5f},
        {"global setting on", Layers::All, QueryTriggers::UseGlobal, true, "Trigger", 1.5f},
        {"global setting off", Layers::All, QueryTriggers::UseGlobal, false, "Terrain", 3.5f},
        {"only terrain, triggers asked", terrainOnly, QueryTriggers::Collide, true, "Terrain", 3.5f},
        {"no layers", 0u, QueryTriggers::Collide, true, nullptr, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world().queriesHitTriggers = c.globalTriggers;
        RaycastHit hit;
        bool found = world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, INFINITY, c.mask, c.triggers);
        // The overload without a hit has to agree with the one that fills it.
        EXPECT_EQ(world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), INFINITY, c.mask, c.triggers), found);
        if (!c.expected)
        {
            EXPECT_FALSE(found);
            // Without a hit there is nothing in the result to check.
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(hit.collider->gameObject().name, c.expected);
        EXPECT_EQ(hit.transform, &hit.collider->transform());
        // The boxes are static, so there is no body to name.
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin along +z, so the z of the hit point equals the distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(QueriesTest, RayLengthAndLineEndsAreRespected)
{
    RaycastHit hit;
    EXPECT_FALSE(world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 3.4f)) << "stops short of the terrain box";
    EXPECT_TRUE(world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit, 3.6f));
    EXPECT_FALSE(world().Linecast(Vec3(0, 0, 0), Vec3(0, 0, 3.4f)));
    // Cast backwards from z = 10, the line meets the wall's far face at 6.5, hence 3.5 m.
    ASSERT_TRUE(world().Linecast(Vec3(0, 0, 10), Vec3(0, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall") << "from the far side the wall comes first";
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_FALSE(world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 0), hit)) << "no direction, no hit";
    EXPECT_FALSE(world().Raycast(Vec3(0, 2, 0), Vec3(0, 0, 1), hit)) << "passes above the boxes";
    // Diagonal and unnormalised directions give true distances.
    ASSERT_TRUE(world().Raycast(Vec3(3, 0, 3), Vec3(-4, 0, 2), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Terrain");
    // The terrain's side face is at x = 0.5, so the ray covers 2.5 m in x and 1.25 m in z and
    // enters at z = 4.25. Its length is sqrt(6.25 + 1.5625), which is 1.25 * sqrt(5).
    EXPECT_NEAR(hit.distance, 1.25f * std::sqrt(5.0f), 1e-3f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-3f);
}

// Spheres have a closed-form ray test of their own; it must agree with what a cast means elsewhere.
TEST_F(QueriesTest, RaysMeetSpheresOnTheirSurface)
{
    GameObject& ball = h.Create("Ball");
    ball.transform().SetPosition({0, 5, 0});
    ball.AddComponent<SphereCollider>().radius = 1.0f;
    h.StepFrames(1);
    RaycastHit hit;
    // The direction has length 2, yet the distance has to come out in metres: from z = -10 to the
    // surface at -1 is 9.
    ASSERT_TRUE(world().Raycast(Vec3(0, 5, -10), Vec3(0, 0, 2), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ball");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The line runs 0.6 above the centre of a unit sphere, so it enters at x = sqrt(1 - 0.36) =
    // 0.8, where the normal's y is 0.6.
    ASSERT_TRUE(world().Linecast(Vec3(3, 5.6f, 0), Vec3(-3, 5.6f, 0), hit)) << "off centre";
    EXPECT_NEAR(hit.point.x, 0.8f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.6f, 1e-3f);
    // Ends at z = -1.1, 0.1 m before the surface.
    EXPECT_FALSE(world().Linecast(Vec3(0, 5, -10), Vec3(0, 5, -1.1f))) << "stops short";
    EXPECT_FALSE(world().Raycast(Vec3(0, 6.01f, -10), Vec3(0, 0, 1), hit)) << "passes over it";
    // A ray from the centre does not report the sphere's far side as a hit.
    EXPECT_FALSE(world().Raycast(Vec3(0, 5, 0), Vec3(0, 0, 1), hit)) << "starts inside";
    ball.transform().SetLocalScale(Vec3(2.0f));
    // The step brings the new scale into the physics world before the next ray. The radius is then
    // 2, so the distance drops from 9 to 8.
    h.StepFrames(1);
    ASSERT_TRUE(world().Raycast(Vec3(0, 5, -10), Vec3(0, 0, 1), hit)) << "scaled";
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

TEST_F(QueriesTest, RaycastAllListsEachColliderOnceNearestFirst)
{
    std::vector<RaycastHit> hits;
    // Starts 1 m behind the origin, so each distance is 1 m more than the face's z: the wall at
    // 5.5 gives 6.5.
    ASSERT_EQ(world().RaycastAll(Vec3(0, 0, -1), Vec3(0, 0, 1), hits, INFINITY, Layers::All, QueryTriggers::Collide), 3);
    EXPECT_EQ(hits[0].collider->gameObject().name, "Trigger");
    EXPECT_EQ(hits[1].collider->gameObject().name, "Terrain");
    EXPECT_EQ(hits[2].collider->gameObject().name, "Wall");
    EXPECT_NEAR(hits[2].distance, 6.5f, 1e-3f);
    // A 5 m ray from z = -1 ends at z = 4: it reaches the terrain's face at 3.5 but not the wall's
    // at 5.5.
    EXPECT_EQ(world().RaycastAll(Vec3(0, 0, -1), Vec3(0, 0, 1), 5.0f).size(), 1u) << "triggers ignored, 5 m long";
}

TEST_F(QueriesTest, SweepsStopAtTheFirstSurfaceAndSkipWhatTheyStartIn)
{
    RaycastHit hit;
    ASSERT_TRUE(world().SphereCast(Vec3(0, 0, 0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Terrain");
    // Distance is how far the centre travels, 3.5 - 0.5, while the hit point lies on the box
    // itself.
    EXPECT_NEAR(hit.distance, 3.0f, 0.01f) << "the sphere's front reaches the box after 3 m";
    EXPECT_NEAR(hit.point.z, 3.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

    // A sphere passing beside the boxes touches nothing; a wider one clips their edge.
    EXPECT_FALSE(world().SphereCast(Vec3(1.2f, 0, 0), 0.5f, Vec3(0, 0, 1), hit));
    EXPECT_TRUE(world().SphereCast(Vec3(1.2f, 0, 0), 0.8f, Vec3(0, 0, 1), hit));

    // Starting inside the terrain box: only the wall further on is reported.
    ASSERT_TRUE(world().SphereCast(Vec3(0, 0, 4), 0.2f, Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Wall");

    // A capsule lying across the path, swept sideways into the boxes from the side.
    ASSERT_TRUE(world().CapsuleCast(Vec3(-3, 0, 3.5f), Vec3(-3, 0, 4.5f), 0.25f, Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Terrain");
    EXPECT_NEAR(hit.distance, 2.25f, 0.01f);

    std::vector<RaycastHit> hits;
    EXPECT_EQ(world().SphereCastAll(Vec3(0, 0, -2), 0.3f, Vec3(0, 0, 1), hits, INFINITY, Layers::All,
                                    QueryTriggers::Collide),
              3);
    // The front starts at z = -1.7 and gets to 3.8 in 5.5 m, past the terrain's face but short of
    // the wall. The trigger on the way is left out by default, so one hit remains.
    EXPECT_EQ(world().CapsuleCastAll(Vec3(0, -0.2f, -2), Vec3(0, 0.2f, -2), 0.3f, Vec3(0, 0, 1), hits, 5.5f), 1);
}

TEST_F(QueriesTest, OverlapSphereFindsTouchingCollidersOnTheMaskedLayers)
{
    // The sphere spans z = 2 to 4, which cuts into the trigger (up to 2.5) and the terrain (from
    // 3.5) but stays clear of the wall.
    std::vector<Collider*> found = world().OverlapSphere(Vec3(0, 0, 3), 1.0f, Layers::All, QueryTriggers::Collide);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject().name, "Trigger");
    EXPECT_EQ(found[1]->gameObject().name, "Terrain");
    EXPECT_EQ(world().OverlapSphere(Vec3(0, 0, 3), 1.0f).size(), 1u);
    // With the terrain masked out and triggers ignored by default, nothing is left to find.
    EXPECT_TRUE(world().OverlapSphere(Vec3(0, 0, 3), 1.0f, ~Layers::GetMask({"Terrain"})).empty());
    EXPECT_FALSE(world().CheckSphere(Vec3(0, 0, 3), 0.4f)) << "0.5 m from the faces on both sides";
}

TEST_F(QueriesTest, QueriesSeeNewCollidersAtOnceAndMovedOnesAfterTheStep)
{
    RaycastHit hit;
    // Its near face is at z = 0.5, in front of the other boxes, and no step runs between adding it
    // and the ray.
    GameObject& late = StaticBox("Late", Vec3(0, 0, 1), Vec3(1, 1, 1));
    ASSERT_TRUE(world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Late");

    late.transform().SetPosition(Vec3(5, 0, 1));
    // Carries the changed transform into the physics world without running a step, so the next ray
    // sees the box in its new place.
    world().SyncTransforms();
    ASSERT_TRUE(world().Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Terrain");

    // From here on the rays start at x = 5, where Late is the only box, so a hit or a miss depends
    // on its state alone.
    late.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(world().Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit)) << "a disabled collider is gone at once";
    late.GetComponent<Collider>()->SetEnabled(true);
    EXPECT_TRUE(world().Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
    // Deactivating the whole object has to remove its collider just as disabling the component
    // does.
    late.SetActive(false);
    EXPECT_FALSE(world().Raycast(Vec3(5, 0, 0), Vec3(0, 0, 1), hit));
}

// One body with two colliders: a sphere on a child object and a capsule on the body's own object.
// The head has no RigidBody, so a hit on it has to name the parent's.
TEST_F(QueriesTest, HitsOnABodyNameTheChildColliderAndItsBody)
{
    GameObject& agent = h.Create("Agent");
    agent.transform().SetPosition(Vec3(3, 0, 0));
    RigidBody& body = agent.AddComponent<RigidBody>();
    body.isKinematic = true;
    GameObject& head = h.Create("Head", &agent.transform());
    head.transform().SetLocalPosition(Vec3(0, 1.5f, 0));
    head.AddComponent<SphereCollider>().radius = 0.25f;
    agent.AddComponent<CapsuleCollider>();
    head.SetLayer(9);

    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Vec3(0, 1.5f, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
    EXPECT_EQ(hit.transform, &head.transform()) << "the collider's own transform, not the body's";
    EXPECT_EQ(hit.rigidbody, &body);
    // The head's centre is at x = 3 and its radius is 0.25.
    EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
    ASSERT_TRUE(world().Raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Agent");
    // Layers are per collider, also inside one body.
    EXPECT_FALSE(world().Raycast(Vec3(0, 1.5f, 0), Vec3(1, 0, 0), hit, INFINITY, ~(1u << 9)));
}

TEST_F(QueriesTest, MeshCollidersAreHitFromTheirFrontOnly)
{
    GameObject& floor = h.Create("Floor");
    // Set well off to the side, so the fixture's boxes do not get in the way of the rays.
    floor.transform().SetPosition(Vec3(20, 0, 0));
    floor.AddComponent<MeshCollider>().mesh = "plane";
    RaycastHit hit;
    // The plane is 10 m wide around x = 20, covering 15 to 25: x = 22 is over it and x = 26 is
    // not.
    ASSERT_TRUE(world().Raycast(Vec3(22, 5, 3), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Floor");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(world().Raycast(Vec3(22, -5, 3), Vec3(0, 1, 0), hit)) << "no hit on a back face";
    EXPECT_FALSE(world().Raycast(Vec3(26, 5, 3), Vec3(0, -1, 0), hit)) << "outside the 10 m plane";

    // Triangles given in code replace the named mesh; bad indices are refused.
    auto& mesh = *floor.GetComponent<MeshCollider>();
    // Announces the error before the call that logs it. Index 7 is out of range for three
    // vertices.
    h.ExpectError("triangle indices");
    EXPECT_FALSE(mesh.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7}));
    // The winding makes this triangle face up, as a ray from above needs. In world space its
    // corners are at x = 20 and 40, 1 m up, and the ray at x = 22, z = 3 falls inside it.
    ASSERT_TRUE(mesh.SetTriangles({{0, 1, 0}, {0, 1, 20}, {20, 1, 0}}, {0, 1, 2}));
    // No step runs here, so the world is synced by hand before the ray is cast at the new
    // triangles.
    world().SyncTransforms();
    ASSERT_TRUE(world().Raycast(Vec3(22, 5, 3), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(QueriesTest, DebugOutlinesFollowTheColliders)
{
    std::vector<PhysicsDebugLine> lines;
    world().DebugLines(lines);
    ASSERT_EQ(lines.size(), 36u) << "three boxes of twelve edges";
    for (const PhysicsDebugLine& l : lines)
    {
        // The boxes are unrotated and centred on the z axis, so every corner has x and y at plus
        // or minus 0.5, whichever edge it belongs to.
        EXPECT_NEAR(std::fabs(l.from.x), 0.5f, 1e-4f);
        EXPECT_NEAR(std::fabs(l.to.y), 0.5f, 1e-4f);
    }
    int green = 0;
    // Counts lines that are clearly green: exactly one box's twelve edges, so the two solid boxes
    // must have another colour.
    for (const PhysicsDebugLine& l : lines)
        green += l.color.g > 0.8f && l.color.r < 0.5f ? 1 : 0;
    EXPECT_EQ(green, 12) << "the trigger is drawn apart";
}
} // namespace
} // namespace ft
