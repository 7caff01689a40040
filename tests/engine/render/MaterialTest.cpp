// Materials: own instances versus shared ones, asset files and their problems, shader lookup.
#include "engine/render/Material.h"

#include "engine/core/Paths.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "harness/SceneHarness.h"

#include <fstream>
#include <gtest/gtest.h>

namespace ft {
namespace {
std::string WriteTemp(const std::string& name, const std::string& text)
{
    std::string file = ::testing::TempDir() + "/" + name;
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before its path is given to a loader.
    std::ofstream(file) << text;
    return file;
}

struct MaterialTest : ::testing::Test
{
    SceneHarness h;
    // Builds a cube with the given material. A null material is allowed and leaves the renderer
    // with the default one. The scene owns the object, so the reference is valid until the object
    // is destroyed.
    MeshRenderer& Tower(const std::string& name, std::shared_ptr<Material> shared)
    {
        GameObject& o = h.Create(name);
        o.AddComponent<MeshFilter>().mesh = Mesh::Primitive("cube");
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::move(shared));
        return r;
    }
};

TEST_F(MaterialTest, ChangingOneTowersOwnMaterialLeavesTheOthers)
{
    std::string error;
    auto asset =
        Material::LoadAsset(WriteTemp("tower.json", R"({"shader": "Diffuse", "color": [0.5, 0.5, 0.5]})"), error);
    ASSERT_NE(asset, nullptr) << error;
    MeshRenderer& a = Tower("Tower1", asset);
    MeshRenderer& b = Tower("Tower2", asset);

    // The first call to material() copies the shared material and puts the copy in its place.
    // Later calls return that copy, and sharedMaterial() then returns it too.
    std::shared_ptr<Material> own = a.material();
    ASSERT_NE(own, asset);
    EXPECT_EQ(a.material(), own) << "made once, then kept";
    EXPECT_EQ(a.sharedMaterial(), own) << "the instance is now the renderer's material";
    own->SetShader(Shader::Find("Self-Illumin/Diffuse"));
    own->SetColor(Color::Red());
    own->SetFloat("_IlluminValue", 0.25f);

    // Shader, colour and float were all changed on the copy, so each is checked on the asset. A
    // copy that still shared any of them would show the change here and on the second tower.
    EXPECT_EQ(b.sharedMaterial(), asset);
    EXPECT_EQ(asset->shader(), Shader::Find("Diffuse"));
    EXPECT_EQ(asset->color(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(asset->HasProperty("_IlluminValue"));
    EXPECT_EQ(own->GetFloat("_IlluminValue"), 0.25f);
    EXPECT_TRUE(own->assetPath.empty()) << "an instance is not the asset";

    // A renderer with no material gets its own copy of the default.
    MeshRenderer& c = Tower("Tower3", nullptr);
    // The renderer was given no material, so painting it blue must first copy the default.
    // Otherwise each object that uses the default would turn blue.
    c.material()->SetColor(Color::Blue());
    EXPECT_EQ(Material::Default()->color(), Color::White());
    // Assigning a shared material again drops the instance.
    a.SetSharedMaterial(asset);
    // The next call makes a new copy. The local variable still holds the old one, so the new copy
    // cannot land at the same address and the comparison means something.
    EXPECT_NE(a.material(), own);
}

TEST_F(MaterialTest, ClonesShareAssetMaterialsAndCopyOwnOnes)
{
    std::string error;
    auto asset = Material::LoadAsset(Paths::Asset("materials/tower.json"), error);
    ASSERT_NE(asset, nullptr) << error;
    // The path is kept relative to the assets folder, although the file was loaded by the path
    // that Paths::Asset returned.
    EXPECT_EQ(asset->assetPath, "materials/tower.json");
    MeshRenderer& original = Tower("Crate", asset);
    GameObject* copy = h.scene().Instantiate(original.gameObject());
    ASSERT_NE(copy, nullptr);
    auto* r = copy->GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // The material came from a file and was never changed through material(), so the clone points
    // to the same object and no copy is made.
    EXPECT_EQ(r->sharedMaterial(), asset);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, Mesh::Primitive("cube"));

    // Calling material() gives the original its own copy. From here on a clone needs a copy too,
    // or painting one of the two would change the other.
    original.material()->SetColor(Color::Red());
    GameObject* second = h.scene().Instantiate(original.gameObject());
    auto* r2 = second->GetComponent<MeshRenderer>();
    EXPECT_NE(r2->sharedMaterial(), original.sharedMaterial()) << "an own material is copied, not shared";
    // The copy starts from the state at the moment of cloning, so the red set just before is
    // carried over.
    EXPECT_EQ(r2->sharedMaterial()->color(), Color::Red());
}

TEST_F(MaterialTest, MaterialFilesAndTheirProblems)
{
    std::string error;
    for (const char* shipped : {"tower", "ground", "rock", "enemy", "ship", "player", "sight_range", "laser"})
        EXPECT_NE(Material::LoadAsset(Paths::Asset(std::string("materials/") + shipped + ".json"), error), nullptr)
            << error;

    // Each optional part of a material file appears once here, so a key that the loader drops
    // shows up in the checks below.
    auto m = Material::LoadAsset(WriteTemp("full.json", R"({"name": "Glow", "shader": "Self-Illumin/Diffuse",
        "color": [1, 0.5, 0, 0.75], "floats": {"_IlluminValue": 0.5}, "colors": {"_Tint": [0, 0, 1]}})"),
                                 error);
    ASSERT_NE(m, nullptr) << error;
    EXPECT_EQ(m->name, "Glow");
    EXPECT_EQ(m->shader()->name(), "Self-Illumin/Diffuse");
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 0.75f));
    EXPECT_EQ(m->GetFloat("_IlluminValue"), 0.5f);
    EXPECT_EQ(m->GetColor("_Tint"), Color(0, 0, 1));
    // Asking for a colour that was never set is no error and gives white.
    EXPECT_EQ(m->GetColor("_Unset"), Color::White());

    // The expected text is the part of the message that names the place in the file and the
    // problem. It is looked up as a substring, so the message may say more, such as which file it
    // was.
    struct Bad
    {
        const char* name;
        const char* json;
        const char* expected;
    } const bad[] = {
        {"missing shader", R"({"shader": "Toon/Sparkle"})", "/shader: Shader not found: Toon/Sparkle"},
        {"unknown key", R"({"colour": [1, 0, 0]})", "/colour: unknown material key"},
        {"bad float", R"({"floats": {"_Glow": "bright"}})", "/floats/_Glow: expected a number"},
        {"texture outside assets", R"({"textures": {"_MainTex": "../../etc/passwd"}})",
         "/textures/_MainTex: asset path '../../etc/passwd' must be relative"},
        {"not JSON", R"({"color": [1, 0)", "not valid JSON"},
    };
    for (const Bad& b : bad)
    {
        SCOPED_TRACE(b.name);
        // The string is shared by all rows. Without clearing it, a message left by an earlier row
        // could satisfy the check for this one.
        error.clear();
        EXPECT_EQ(
            Material::LoadAsset(WriteTemp(std::string("bad_") + std::to_string(&b - bad) + ".json", b.json), error),
            nullptr);
        EXPECT_NE(error.find(b.expected), std::string::npos) << error;
    }
}

// A material can be written straight into level data as an object. It is read, written and read
// again, and the checks look only at the last result, so a loss in either direction is noticed.
TEST_F(MaterialTest, InlineMaterialFieldsRoundTrip)
{
    LoadContext ctx;
    ctx.file = "levels/test.json";
    std::shared_ptr<Material> m;
    FieldCodec<std::shared_ptr<Material>>::Read(
        m, nlohmann::json::parse(R"({"shader": "Unlit/Color", "color": [0.2, 0.3, 0.4], "floats": {"_A": 2}})"), ctx);
    ASSERT_TRUE(ctx.problems.empty());
    SaveContext save;
    std::shared_ptr<Material> back;
    FieldCodec<std::shared_ptr<Material>>::Read(back, FieldCodec<std::shared_ptr<Material>>::Write(m, save), ctx);
    // The same context is used for both reads, so this also covers problems raised by the written
    // form.
    ASSERT_TRUE(ctx.problems.empty());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->shader(), Shader::Find("Unlit/Color"));
    EXPECT_EQ(back->color(), Color(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(back->GetFloat("_A"), 2.0f);
}

TEST_F(MaterialTest, ShadersAreFoundByNameAndMissingOnesReported)
{
    for (const char* name : {"Diffuse", "Self-Illumin/Diffuse", "Unlit/Color"})
    {
        Shader* s = Shader::Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->name(), name);
        EXPECT_EQ(s->kind(), Shader::Kind::Mesh);
    }
    Shader* effect = Shader::Find("Hidden/cPrecision");
    ASSERT_NE(effect, nullptr) << "the palette effect ships with the game's assets";
    EXPECT_EQ(effect->kind(), Shader::Kind::Effect);
    // The three shaders above draw meshes. This one is an effect that comes from an asset file, so
    // its source text can be looked into.
    EXPECT_FALSE(effect->builtIn());
    EXPECT_NE(effect->fragmentSource().find("_Palette"), std::string::npos);

    // The harness is told of the error before the lookups that log it.
    h.ExpectError("Shader not found");
    EXPECT_EQ(Shader::Find("Legacy/Bumped Specular"), nullptr);
    // A name shaped like a path gets the same answer as any unknown name: null and a logged error.
    EXPECT_EQ(Shader::Find("../../secret"), nullptr);
    EXPECT_EQ(h.log.Texts(LogLevel::Error).at(0), "Shader: Shader not found: Legacy/Bumped Specular");
    // Each failed lookup logs its own message, so two misses make two errors and the first message
    // is the one for the first name.
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Shader not found"), 2);
}
} // namespace
} // namespace ft
