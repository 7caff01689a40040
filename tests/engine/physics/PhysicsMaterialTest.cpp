// Physics materials: the pair-wise combine rule, loading from files under assets/, and the layer
// names a level brings to its physics world.
#include "PhysicsFixture.h"

#include "engine/core/Paths.h"
#include "engine/level/LevelSettings.h"
#include "engine/physics/PhysicsMaterial.h"

#include <filesystem>
#include <fstream>

namespace ft
{
namespace
{
// The cases rank the modes Average, Minimum, Multiply, Maximum, from weakest to strongest, and the
// stronger one is applied to both values. Minimum with Multiply gives 0.2 * 0.8 = 0.16, while
// Multiply with Maximum gives 0.8.
TEST(PhysicsMaterialCombine, TheStrongerModeOfThePairDecides)
{
    using C = PhysicsMaterial::Combine;
    struct Case
    {
        C a, b;
        float expected; // for the values 0.2 and 0.8
    } const cases[] = {
        {C::Average, C::Average, 0.5f},   {C::Minimum, C::Minimum, 0.2f},   {C::Multiply, C::Multiply, 0.16f},
        {C::Maximum, C::Maximum, 0.8f},   {C::Average, C::Minimum, 0.2f},   {C::Maximum, C::Minimum, 0.8f},
        {C::Minimum, C::Multiply, 0.16f}, {C::Multiply, C::Average, 0.16f}, {C::Multiply, C::Maximum, 0.8f},
    };
    for (const Case& c : cases)
    {
        // Shows the pair as two digits in a failure message, first mode then second.
        SCOPED_TRACE(static_cast<int>(c.a) * 10 + static_cast<int>(c.b));
        EXPECT_FLOAT_EQ(PhysicsMaterial::CombineValues(0.2f, c.a, 0.8f, c.b), c.expected);
        // Swaps each value together with its mode, so the result may not depend on which collider
        // comes first.
        EXPECT_FLOAT_EQ(PhysicsMaterial::CombineValues(0.8f, c.b, 0.2f, c.a), c.expected) << "either order";
    }
}

// Gives each test real files to load, written to a directory under the test temp path that the
// tests share.
struct MaterialFiles : ::testing::Test
{
    SceneHarness h; // registers the material's fields
    std::string dir = ::testing::TempDir() + "physics_materials";
    // An existing directory is no error, so later tests and repeated runs can use it again.
    MaterialFiles() { std::filesystem::create_directories(dir); }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::string file = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the caller loads the file. An older file of the same name is overwritten.
        std::ofstream(file) << text;
        return file;
    }
};

TEST_F(MaterialFiles, ShippedFrictionMaterialsLoadWithTheirValues)
{
    std::string error;
    auto zero = PhysicsMaterial::LoadAsset(Paths::Asset("physics/Zero_Friction.json"), error);
    ASSERT_TRUE(zero) << error;
    EXPECT_EQ(zero->name, "Zero_Friction");
    EXPECT_EQ(zero->dynamicFriction, 0.0f);
    EXPECT_EQ(zero->staticFriction, 0.0f);
    EXPECT_EQ(zero->frictionCombine, PhysicsMaterial::Combine::Minimum);
    EXPECT_EQ(zero->bounceCombine, PhysicsMaterial::Combine::Minimum);
    auto max = PhysicsMaterial::LoadAsset(Paths::Asset("physics/Max_Friction.json"), error);
    ASSERT_TRUE(max) << error;
    EXPECT_EQ(max->name, "Max_Friction");
    EXPECT_EQ(max->staticFriction, 1.0f);
    EXPECT_EQ(max->frictionCombine, PhysicsMaterial::Combine::Maximum);
    EXPECT_EQ(max->bounceCombine, PhysicsMaterial::Combine::Average);
    // The first material is still held by zero here, so the second load has to return that same
    // object and not an equal copy.
    EXPECT_EQ(PhysicsMaterial::LoadAsset(Paths::Asset("physics/Zero_Friction.json"), error), zero)
        << "one material per file while in use, so materials compare by identity";
}

// Each text breaks one rule: a wrong value type, an unknown enum name, an unknown field, a root
// that is not an object, and broken JSON. All have to give a null material and a message with both
// the file path and the fragment.
TEST_F(MaterialFiles, BadFilesAreReportedWithTheFileAndPlace)
{
    struct Case
    {
        const char* text;
        const char* fragment;
    } const cases[] = {
        {R"({"dynamicFriction": "slippery"})", "/dynamicFriction: expected a number"},
        {R"({"frictionCombine": "Sometimes"})", "/frictionCombine: expected one of Average, Minimum, Multiply, Maximum"},
        {R"({"bouncyness": 1})", "/bouncyness: unknown field of PhysicsMaterial"},
        {R"([1, 2])", "expected an object"},
        {R"({"name": )", "not valid JSON"},
    };
    int i = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A new file name per case, so that no case meets a path loaded before.
        std::string file = Write("bad" + std::to_string(i++) + ".json", c.text);
        std::string error;
        EXPECT_EQ(PhysicsMaterial::LoadAsset(file, error), nullptr);
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(PhysicsMaterial::LoadAsset(dir + "/missing.json", error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
    // Only bounciness is given, so the name has to come from the file stem and the friction from
    // the class defaults.
    auto named = PhysicsMaterial::LoadAsset(Write("Bouncy.json", R"({"bounciness": 0.9})"), error);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, "Bouncy") << "a file without a name is named after itself";
    EXPECT_EQ(named->dynamicFriction, 0.6f) << "fields not given keep their defaults";
}

TEST(PhysicsLayers, ALevelsLayerNamesReachTheTableWhenItsWorldStarts)
{
    // This test does not use the PhysicsTest fixture, so it resets the layer table itself at both
    // ends.
    SceneHarness h;
    Layers::ResetToDefaults();
    // The settings have to be filled in before the first Physics::World call below, since starting
    // the world is what copies the names into the table.
    LevelInfo& info = h.scene().System<LevelInfo>();
    info.settings.layerNames[8] = "Terrain";
    info.settings.layerNames[9] = "LocalPlayer";
    info.settings.gravity = Vec3(0, -20, 0);
    PhysicsWorld& world = Physics::World(h.scene());
    EXPECT_EQ(Layers::NameToLayer("Terrain"), 8);
    EXPECT_EQ(Layers::NameToLayer("LocalPlayer"), 9);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2) << "built-in names stay";
    EXPECT_EQ(Layers::NameToLayer("Nowhere"), -1);
    // An unknown name adds no bit: the mask is 256 + 512 = 768, although NameToLayer gives -1 for
    // it.
    EXPECT_EQ(Layers::GetMask({"Terrain", "LocalPlayer", "Nowhere"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(world.gravity(), Vec3(0, -20, 0));
    // Layer 2 is "Ignore Raycast", so the default mask has to leave its bit out.
    EXPECT_EQ(Layers::DefaultRaycastLayers & (1u << 2), 0u);
    Layers::ResetToDefaults();
}
} // namespace
} // namespace ft
