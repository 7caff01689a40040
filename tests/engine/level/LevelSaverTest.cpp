/*
 * Checks that a scene saved as a JSON document builds back into the same scene, and that a
 * reference which cannot be written clearly is reported. The round-trip tests load a level into
 * the fixture's engine, save it, build a second scene from the result and save that too. Comparing
 * the two documents finds drift, but a fault that hits both saves alike would leave them equal, so
 * values and pointers of the second scene are also checked directly. The other tests build
 * ambiguous names by hand and write through a file on disk.
 */
#include "LevelTestSupport.h"

#include "engine/core/Paths.h"
#include "engine/level/LevelSaver.h"
#include "engine/level/LevelSettings.h"

#include <cmath>
#include <filesystem>

namespace ft::leveltest
{
namespace
{
using json = nlohmann::json;

// Same document, numbers equal within float rounding (Euler angles pass through quaternions).
void ExpectJsonNear(const json& a, const json& b, const std::string& where = "")
{
    // Numbers are handled before the type check because the JSON library keeps integers and floats
    // as different types: 1 and 1.0 would fail the type assertion below although they are equal
    // here.
    if (a.is_number() && b.is_number())
    {
        EXPECT_NEAR(a.get<double>(), b.get<double>(), 1e-3) << where;
        return;
    }
    // A fatal assertion leaves only this call, so the callers go on with the sibling values and
    // one run can list several differences.
    ASSERT_EQ(a.type(), b.type()) << where << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object())
    {
        for (auto it = a.begin(); it != a.end(); ++it)
        {
            // Indexing a const JSON object with a missing key is undefined, so the key must be
            // known to exist before the recursion reads it.
            ASSERT_TRUE(b.contains(it.key())) << where << "/" << it.key() << " is missing";
            ExpectJsonNear(it.value(), b[it.key()], where + "/" + it.key());
        }
        // The first pass visits only the keys of a; this one finds keys that exist in b alone.
        for (auto it = b.begin(); it != b.end(); ++it)
            EXPECT_TRUE(a.contains(it.key())) << where << "/" << it.key() << " appeared";
    }
    else if (a.is_array())
    {
        // Equal sizes are required before the loop, which indexes b with the positions of a.
        ASSERT_EQ(a.size(), b.size()) << where;
        for (size_t i = 0; i < a.size(); ++i)
            ExpectJsonNear(a[i], b[i], where + "/" + std::to_string(i));
    }
    else
        EXPECT_EQ(a, b) << where;
}

// Both helpers turn each reported problem into a test failure, so a test that expects problems
// calls LevelSaver itself.
class LevelSaverTest : public LevelFixture
{
protected:
    json Save(const Scene& scene)
    {
        std::vector<LoadProblem> problems;
        json doc = LevelSaver::Save(scene, problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        return doc;
    }
    std::unique_ptr<Scene> Reload(const json& doc)
    {
        std::vector<LoadProblem> problems;
        // Going through text rather than handing over the JSON value also covers writing and
        // parsing. The result can be null, so callers assert on it before using it.
        std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(h.engine, doc.dump(2), "saved.json", problems);
        for (const LoadProblem& p : problems)
            ADD_FAILURE() << p.ToString();
        return scene;
    }
};

TEST_F(LevelSaverTest, LoadSaveLoadKeepsEveryFieldObjectAndReference)
{
    Scene& first = Load("levels/test/round_trip.json");
    json saved = Save(first);

    // The test level sets every declared field away from its default, so a field dropped or
    // garbled anywhere on the way shows up below.
    const TypeInfo& kindsType = *TypeRegistry::Global().Find<LevelTestAllKinds>();
    LevelTestAllKinds defaults;
    SaveContext plain;
    // The default instance goes through the field writer as well, which gives both sides of the
    // comparison below the same JSON form.
    json defaultEntry = WriteFields(kindsType, &defaults, plain);
    const json& entry = saved["objects"][0]["components"][0];
    ASSERT_EQ(entry["type"], "LevelTestAllKinds");
    // Walking the registered fields means that a field added to the class later fails here until
    // the test level gives it a value of its own.
    for (const FieldInfo* f : kindsType.AllFields())
        EXPECT_NE(entry[f->name], defaultEntry[f->name]) << f->name << " keeps its default in the test level";

    // References are written as paths from the level root.
    EXPECT_EQ(entry["mover"], (json{{"ref", "/Hub"}, {"component", "LevelTestMover"}, {"index", 1}}));
    EXPECT_EQ(entry["anchor"], (json{{"ref", "/Hub/Spoke"}}));
    // The field is declared with the abstract base, yet the reference names the concrete class of
    // the component it points to.
    EXPECT_EQ(entry["base"], (json{{"ref", "/Derived"}, {"component", "LevelTestDerived"}}));
    EXPECT_EQ(entry["sound"], (json{{"asset", "sounds/alarm.wav"}}));

    // A class with a field named "type" keeps its values under "fields", clear of the class name.
    EXPECT_EQ(saved["objects"][2]["components"][0],
              (json{{"type", "LevelTestTyped"}, {"fields", {{"type", "Filled"}, {"amount", 0.5}}}}));

    std::unique_ptr<Scene> second = Reload(saved);
    ASSERT_TRUE(second);
    ExpectJsonNear(saved, Save(*second));
    EXPECT_EQ(second->Find("Typed")->GetComponent<LevelTestTyped>()->type, LevelTestTyped::Kind::Filled);

    GameObject& hub = *second->FindIncludingInactive("Hub");
    // The spoke is saved inactive, as checked further down, so the lookup has to include inactive
    // objects.
    GameObject& spoke = *second->FindIncludingInactive("Hub/Spoke");
    GameObject& derived = *second->FindIncludingInactive("Derived");
    auto& k = *hub.GetComponent<LevelTestAllKinds>();
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.count, -7);
    EXPECT_FLOAT_EQ(k.speed, 0.25f);
    // The quotes need escaping in JSON and the last two bytes are one UTF-8 character, so this
    // covers both on the way out and back.
    EXPECT_EQ(k.label, "Tower \"A\" \xc3\xbc");
    EXPECT_EQ(k.mode, LevelTestAllKinds::Mode::Chase);
    EXPECT_EQ(k.fallback, LevelTestAllKinds::Mode::Patrol);
    EXPECT_EQ(k.v4, Vec4(1, 2, 3, 4));
    EXPECT_LT(math::Angle(k.turn, math::FromEuler({10, 20, 30})), 0.01f);
    EXPECT_EQ(k.tint, (Color{0.5f, 0.25f, 1.0f, 0.75f}));
    EXPECT_EQ(k.curve, (Curve{{0, 0}, {1, 2}, {3, 1}}));
    EXPECT_EQ(k.points, (std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(k.settings.label, "inner");
    EXPECT_EQ(k.settings.target.get(), &hub);
    ASSERT_EQ(k.records.size(), 2u);
    EXPECT_EQ(k.records[0].count, 5);
    EXPECT_EQ(k.records[1].target.get(), &spoke);
    EXPECT_EQ(k.target.get(), &spoke);
    auto movers = hub.GetComponents<LevelTestMover>();
    ASSERT_EQ(movers.size(), 2u);
    // The saved index 1 counts the movers on the hub from zero, so it finds the right one only if
    // component order survives.
    EXPECT_EQ(k.mover.get(), movers[1]);
    EXPECT_FALSE(movers[0]->enabled());
    EXPECT_TRUE(movers[1]->enabled());
    EXPECT_EQ(movers[1]->target.get(), &derived);
    EXPECT_EQ(k.anchor.get(), &spoke.transform());
    EXPECT_EQ(k.anyComponent.get(), &k);
    EXPECT_EQ(k.base.get(), derived.GetComponent<LevelTestDerived>());
    // Total adds the inherited and the own value, so 9 comes out only when the fields of both
    // classes were restored.
    EXPECT_EQ(k.base->Total(), 9);
    ASSERT_EQ(k.route.size(), 3u);
    EXPECT_EQ(k.route[0].get(), &hub);
    EXPECT_EQ(k.route[1].get(), &spoke);
    // An empty reference keeps its place in the list; dropping it would give a size of 2 above.
    EXPECT_FALSE(k.route[2]);
    ASSERT_TRUE(k.sound);
    EXPECT_EQ(k.sound->fileName, Paths::Asset("sounds/alarm.wav"));
    EXPECT_EQ(spoke.GetComponent<LevelTestMover>()->partner.get(), movers[0]);

    // Objects keep their own keys; the level keeps its settings.
    EXPECT_FALSE(spoke.activeSelf());
    EXPECT_EQ(spoke.tag, "Spoke");
    EXPECT_EQ(spoke.layer(), 8);
    EXPECT_EQ(hub.layer(), 12);
    EXPECT_EQ(hub.transform().localScale(), Vec3(1, 2, 0.5f));
    EXPECT_LT(math::Angle(hub.transform().localRotation(), math::FromEuler({10, 45, -5})), 0.01f);
    const LevelSettings& s = LevelInfo::Settings(*second);
    EXPECT_EQ(s.gravity, Vec3(0, -3.5f, 1));
    EXPECT_FLOAT_EQ(s.fixedStep, 0.025f);
    EXPECT_EQ(s.NameToLayer("Water"), 12);
    EXPECT_FLOAT_EQ(s.navigation.agentRadius, 0.4f);
    EXPECT_FLOAT_EQ(s.navigation.maxSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.navigation.agentHeight, NavigationSettings{}.agentHeight);
}

TEST_F(LevelSaverTest, SavedTemplateInstancesAreFlattenedWithTheirReferencesIntact)
{
    Scene& first = Load("levels/test/template_instances.json");
    json saved = Save(first);
    // The search includes the quotes, so it matches the exact key and not a longer word that
    // starts the same way.
    EXPECT_EQ(saved.dump().find("\"template\""), std::string::npos);

    std::unique_ptr<Scene> second = Reload(saved);
    ASSERT_TRUE(second);
    ExpectJsonNear(saved, Save(*second));
    for (const char* instance : {"G1", "G2", "S1/Left", "S1/Right"})
    {
        SCOPED_TRACE(instance);
        std::string root = instance;
        GameObject* o = second->FindIncludingInactive(root);
        ASSERT_NE(o, nullptr);
        // Each instance must point into its own copy: the mover on G1 targets G1/Eyes, not the
        // Eyes of G2.
        EXPECT_EQ(o->GetComponent<LevelTestMover>()->target.get(), second->FindIncludingInactive(root + "/Eyes"));
    }
    EXPECT_FALSE(second->FindIncludingInactive("G2/States")->activeSelf());
    // This reference crosses from one instance to its sibling, so it cannot be resolved within a
    // single copy.
    EXPECT_EQ(second->FindIncludingInactive("S1/Right/States")->GetComponents<LevelTestMover>()[1]->target.get(),
              second->FindIncludingInactive("S1/Left"));
}

TEST_F(LevelSaverTest, WhatCannotBeSavedFaithfullyIsReported)
{
    Scene& scene = h.scene();
    scene.CreateObject("Twin");
    GameObject& secondTwin = scene.CreateObject("Twin");
    GameObject& watcher = scene.CreateObject("Watcher");
    // Both twins have the path "/Twin", so no path can tell which one is meant.
    watcher.AddComponent<LevelTestMover>().target = ObjectRef(&secondTwin);

    std::vector<LoadProblem> problems;
    json doc = LevelSaver::Save(scene, problems);
    ASSERT_EQ(problems.size(), 1u);
    // Watcher was created third, giving object index 2, and the mover is its first saved
    // component, index 0.
    EXPECT_EQ(problems[0].pointer, "/objects/2/components/0");
    EXPECT_NE(problems[0].message.find("'/Twin' does not name exactly one object"), std::string::npos);
    // The problem does not stop the save; all three objects are still written.
    EXPECT_EQ(doc["objects"].size(), 3u);
}

TEST_F(LevelSaverTest, SaveFileWritesALevelTheLoaderReads)
{
    Scene& first = Load("levels/test/forward_refs.json");
    std::string file = (std::filesystem::temp_directory_path() / "fourtowers_level_saver_test.json").string();
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(LevelSaver::SaveFile(first, file, problems));
    // No temporary file may be left beside the level after a successful save.
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    std::unique_ptr<Scene> again = LevelLoader::Build(h.engine, file, problems);
    ASSERT_TRUE(again) << (problems.empty() ? "" : problems[0].ToString());
    EXPECT_EQ(again->Find("Hunter")->GetComponent<LevelTestMover>()->target.get(), again->Find("Prey/Eyes"));
    std::filesystem::remove(file);

    EXPECT_FALSE(LevelSaver::SaveFile(first, "/nonexistent-folder/level.json", problems));
    ASSERT_FALSE(problems.empty());
    // The list is shared by all the calls in this test, so the newest problem is the last one.
    EXPECT_NE(problems.back().message.find("cannot write the level file"), std::string::npos);
}
} // namespace
} // namespace ft::leveltest
