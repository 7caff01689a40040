// The physics components' level fields: names as levels write them, values as they arrive.
#include "PhysicsFixture.h"

#include "engine/reflect/TypeRegistry.h"

namespace ft
{
namespace
{
// Hands the component's address to the reflection reader, so T has to be the class registered as
// typeName. A failed ASSERT_NE returns from this helper only, and the calling test goes on with
// its component unread.
template <typename T> void Read(T& component, const char* typeName, const char* json, LoadContext& ctx)
{
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    ASSERT_NE(type, nullptr) << typeName;
    ReadFields(*type, &component, nlohmann::json::parse(json), ctx);
}

TEST(PhysicsFields, LevelDataReachesEveryComponent)
{
    // Has to stand before the first Read, whose lookup goes through the global registry.
    SceneHarness h; // registers the classes
    LoadContext ctx;
    ctx.file = "level.json";

    BoxCollider box;
    Read(box, "BoxCollider",
         R"({"center": [0, 1, 0], "size": [2, 3, 4], "isTrigger": true,
             "material": {"asset": "physics/Max_Friction.json"}})",
         ctx);
    EXPECT_EQ(box.center, Vec3(0, 1, 0));
    EXPECT_EQ(box.size, Vec3(2, 3, 4));
    EXPECT_TRUE(box.isTrigger);
    ASSERT_NE(box.sharedMaterial(), nullptr);
    EXPECT_EQ(box.sharedMaterial()->name, "Max_Friction");

    CapsuleCollider capsule;
    Read(capsule, "CapsuleCollider", R"({"radius": 0.4, "height": 1.8, "direction": 2})", ctx);
    EXPECT_EQ(capsule.direction, CapsuleCollider::Direction::Z);
    // Reads into the same capsule again, so an axis given by name has to replace the Z that the
    // number 2 set.
    Read(capsule, "CapsuleCollider", R"({"direction": "X"})", ctx);
    EXPECT_EQ(capsule.direction, CapsuleCollider::Direction::X);

    RigidBody body;
    Read(body, "RigidBody",
         R"({"mass": 80, "drag": 0.5, "angularDrag": 0.1, "useGravity": false, "isKinematic": true,
             "constraints": ["FreezeRotation"], "interpolation": "Extrapolate", "collisionDetection": "Continuous"})",
         ctx);
    EXPECT_EQ(body.mass, 80.0f);
    EXPECT_FALSE(body.useGravity);
    EXPECT_TRUE(body.isKinematic);
    EXPECT_EQ(body.constraints, RigidBody::Constraints::FreezeRotation);
    EXPECT_EQ(body.interpolation, RigidBody::Interpolation::Extrapolate);
    EXPECT_EQ(body.collisionDetection, RigidBody::CollisionDetection::Continuous);

    CharacterController cc;
    // A null material has to pass without a problem, which the HasErrors check below covers.
    Read(cc, "CharacterController",
         R"({"center": [0, 1, 0], "radius": 0.3, "height": 1.8, "slopeLimit": 50, "stepOffset": 0.4,
             "skinWidth": 0.05, "minMoveDistance": 0, "material": null})",
         ctx);
    EXPECT_EQ(cc.stepOffset, 0.4f);
    EXPECT_EQ(cc.slopeLimit, 50.0f);

    MeshCollider mesh;
    SphereCollider sphere;
    Read(mesh, "MeshCollider", R"({"mesh": "plane"})", ctx);
    Read(sphere, "SphereCollider", R"({"center": [1, 0, 0], "radius": 2})", ctx);
    EXPECT_EQ(mesh.mesh, "plane");
    EXPECT_EQ(sphere.radius, 2.0f);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_FALSE(ctx.HasErrors()) << ctx.problems.front().ToString();

    // Mistakes are named with their place in the file.
    LoadContext bad;
    // A fresh context, so the count of three below starts from nothing.
    bad.file = "level.json";
    // Two mistakes in one object: a direction out of range and a misspelt key. Both have to be
    // listed, so reading goes on past the first.
    Read(capsule, "CapsuleCollider", R"({"direction": 3, "hieght": 2})", bad);
    // The path climbs out with "..", and the problem is placed at the material field.
    Read(box, "BoxCollider", R"({"material": {"asset": "../secret.json"}})", bad);
    // ASSERT, because the lines below index the list.
    ASSERT_EQ(bad.problems.size(), 3u);
    EXPECT_EQ(bad.problems[0].pointer, "/direction");
    EXPECT_EQ(bad.problems[1].pointer, "/hieght");
    EXPECT_EQ(bad.problems[2].pointer, "/material");
    // X is left over from the earlier read by name.
    EXPECT_EQ(capsule.direction, CapsuleCollider::Direction::X) << "a bad value changes nothing";
}
} // namespace
} // namespace ft
