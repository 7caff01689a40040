#include "LevelTestSupport.h"

#include "engine/level/LevelSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace ft::leveltest
{
namespace
{
using LevelLoaderTest = LevelFixture;

TEST_F(LevelLoaderTest, ForwardReferencesResolveBeforeCreationStepsWhichRunInFileOrder)
{
    Load("levels/test/forward_refs.json");

    // "/Prey/Eyes" is written before Prey exists in the file; the creation steps already see it,
    // and they see the level's values, not the defaults.
    EXPECT_EQ(Events(), (std::vector<std::string>{"create Hunter speed=4.5 target=Eyes", "create Prey speed=2 target=none",
                                                   "create Eyes speed=1 target=Hunter"}));
    LevelTestMover& hunter = Mover("Hunter");
    EXPECT_EQ(hunter.target.get(), &Object("Prey/Eyes"));
    EXPECT_EQ(hunter.partner.get(), &Mover("Prey"));
    EXPECT_EQ(Mover("Prey").partner.get(), &hunter);

    GameObject& h1 = Object("Hunter");
    EXPECT_EQ(h1.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_NEAR(h1.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(Object("Prey").tag, "Player");
    EXPECT_EQ(Object("Prey").layer(), 3);
    EXPECT_EQ(Object("Prey/Eyes").transform().position(), Vec3(0, 1.5f, 0));
    EXPECT_EQ(h.scene().levelFile, "levels/test/forward_refs.json");

    // Starts come with the first frame, not with the load.
    EXPECT_EQ(Events().size(), 3u);
    h.StepFrames(1);
    EXPECT_EQ(std::vector<std::string>(Events().begin() + 3, Events().end()),
              (std::vector<std::string>{"start Hunter", "start Prey", "start Eyes"}));
}

TEST_F(LevelLoaderTest, SettingsReachTheSceneAndTheClock)
{
    Load("levels/test/settings.json");
    const LevelSettings& s = LevelInfo::Settings(h.scene());
    EXPECT_EQ(s.gravity, Vec3(0, -20, 0));
    EXPECT_FLOAT_EQ(h.engine.time.fixedDeltaTime, 0.01f);
    EXPECT_EQ(s.NameToLayer("Terrain"), 8);
    EXPECT_EQ(s.LayerToName(9), "LocalPlayer");
    EXPECT_EQ(s.NameToLayer("Default"), 0);
    EXPECT_EQ(s.NameToLayer("Water"), -1);
    EXPECT_FLOAT_EQ(s.navigation.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s.navigation.cellHeight, 0.05f);
    EXPECT_FALSE(s.render.shadows);
    EXPECT_EQ(s.render.shadowMapSize, 512);
    EXPECT_FLOAT_EQ(s.render.shadowDistance, RenderLevelSettings{}.shadowDistance);
    EXPECT_EQ(Object("Ground").layer(), 8); // by name
    EXPECT_EQ(Object("Player").layer(), 9);
    EXPECT_EQ(Object("Player").transform().localScale(), Vec3(2.0f)); // a number is a uniform scale

    // A scene built in code reads the defaults.
    Scene& plain = h.engine.NewScene("Plain");
    EXPECT_EQ(LevelInfo::Settings(plain).gravity, Vec3(0, -9.81f, 0));
    EXPECT_EQ(LevelInfo::Settings(plain).NameToLayer("Terrain"), -1);
    EXPECT_TRUE(LevelInfo::Settings(plain).render.shadows);
}

TEST_F(LevelLoaderTest, TemplateInstancesAreIndependentAndDotPathsPointIntoEachInstance)
{
    Load("levels/test/template_instances.json");

    // The same template, two overrides: two separate sets of objects and values.
    EXPECT_FLOAT_EQ(Mover("G1").speed, 5.0f);
    EXPECT_FLOAT_EQ(Mover("G2").speed, 7.0f);
    EXPECT_FLOAT_EQ(Mover("G2", 1).speed, 99.0f); // the instance's own extra component
    EXPECT_FLOAT_EQ(Mover("G1/Eyes").speed, 2.0f);
    EXPECT_FLOAT_EQ(Mover("G2/Eyes").speed, 8.0f);
    EXPECT_NE(&Object("G1/Eyes"), &Object("G2/Eyes"));
    EXPECT_EQ(Object("G1").tag, "Enemy");
    EXPECT_EQ(Object("G2").tag, "Boss");
    EXPECT_EQ(Object("G2").transform().position(), Vec3(20, 0, 0));
    EXPECT_EQ(Object("G2/Eyes").transform().position(), Vec3(20, 1.7f, 0));

    // "." paths in the template point into the instance they were built for.
    for (const char* g : {"G1", "G2"})
    {
        SCOPED_TRACE(g);
        std::string root = g;
        EXPECT_EQ(Mover(root).target.get(), &Object(root + "/Eyes"));
        EXPECT_EQ(Mover(root).partner.get(), &Mover(root + "/States"));
        EXPECT_EQ(Mover(root + "/States", 1).target.get(), &Object(root + "/Eyes"));
    }
    EXPECT_EQ(Mover("G1/Eyes").target.get(), &Object("G1"));
    EXPECT_EQ(Mover("G2/Eyes").target.get(), &Object("G1")); // overridden with a level path

    // Changing one instance leaves the other alone.
    Mover("G1").speed = 50.0f;
    EXPECT_FLOAT_EQ(Mover("G2").speed, 7.0f);

    // An inactive object from an override: its components wait for activation to be created.
    GameObject& states = Object("G2/States");
    EXPECT_FALSE(states.activeSelf());
    EXPECT_TRUE(Object("G1/States").activeSelf());
    auto created = [&](const std::string& name) {
        return std::count_if(Events().begin(), Events().end(),
                             [&](const std::string& e) { return e.rfind("create " + name + " ", 0) == 0; });
    };
    EXPECT_EQ(created("States"), 6); // G1's two and the squad's four; none of G2's yet
    states.SetActive(true);
    EXPECT_EQ(created("States"), 8);
}

TEST_F(LevelLoaderTest, NestedTemplatesKeepEachFilesDotRootAndApplyOverridesOutward)
{
    Load("levels/test/template_instances.json");
    // squad.json instances guard.json twice.
    EXPECT_EQ(Mover("S1").target.get(), &Object("S1/Right/Eyes"));
    EXPECT_EQ(Mover("S1/Left").target.get(), &Object("S1/Left/Eyes"));
    EXPECT_EQ(Mover("S1/Right").target.get(), &Object("S1/Right/Eyes"));
    // Written in squad.json: "./Left" is the squad's Left, not something inside Right.
    EXPECT_FLOAT_EQ(Mover("S1/Right/States", 1).speed, 31.0f);
    EXPECT_EQ(Mover("S1/Right/States", 1).target.get(), &Object("S1/Left"));
    EXPECT_FLOAT_EQ(Mover("S1/Left/States", 1).speed, 30.0f);
    // The level's override wins over the template's value.
    EXPECT_FLOAT_EQ(Mover("S1/Left/Eyes").speed, 40.0f);
    EXPECT_FLOAT_EQ(Mover("S1/Right/Eyes").speed, 2.0f);
    EXPECT_EQ(Object("S1/Left").transform().position(), Vec3(-2, 0, 0));
}

TEST_F(LevelLoaderTest, ReloadBuildsAFreshCopyFromTheFile)
{
    Load("levels/test/forward_refs.json");
    h.StepFrames(3);
    LevelTestMover& before = Mover("Hunter");
    EXPECT_EQ(before.ticks, 3);
    before.speed = 100.0f;
    Object("Prey").transform().SetPosition({50, 0, 0});
    ComponentRef<LevelTestMover> old(&before);
    Events().clear();

    h.engine.RequestReload();
    h.StepFrames(1);

    EXPECT_FALSE(old) << "the old scene's components are gone";
    LevelTestMover& after = Mover("Hunter");
    EXPECT_FLOAT_EQ(after.speed, 4.5f);
    EXPECT_EQ(after.ticks, 0);
    EXPECT_EQ(after.target.get(), &Object("Prey/Eyes"));
    EXPECT_EQ(Object("Prey").transform().position(), Vec3(0.0f));
    EXPECT_EQ(Events().front(), "create Hunter speed=4.5 target=Eyes");
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "Reloaded level levels/test/forward_refs.json"));
    h.StepFrames(1);
    EXPECT_EQ(after.ticks, 1);
}

TEST_F(LevelLoaderTest, AReloadOfALevelBrokenMeanwhileReportsItsProblemsAndQuits)
{
    std::string file = (std::filesystem::temp_directory_path() / "fourtowers_reload_test.json").string();
    auto write = [&](const std::string& text) {
        std::ofstream out(file, std::ios::trunc);
        out << text;
    };
    write(R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "LevelTestMover", "speed": 2}]}]})");
    Load(file);
    write(R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "LevelTestMover", "speed": "2"}]}]})");
    h.ExpectError(file + ": /objects/0/components/0/speed: expected a number");
    h.ExpectError("reloading");
    h.engine.RequestReload();
    h.StepFrames(1);
    EXPECT_TRUE(h.log.Contains(LogLevel::Error, file + ": /objects/0/components/0/speed: expected a number"));
    EXPECT_TRUE(h.engine.QuitRequested());
    EXPECT_EQ(h.engine.ExitCode(), 1);
    std::filesystem::remove(file);
}

TEST_F(LevelLoaderTest, ComponentClassesResolveThroughTheClassRegistry)
{
    // Qualified "module.Name" names resolve through the same registry as bare ones.
    std::vector<LoadProblem> problems;
    auto scene = LevelLoader::BuildFromText(h.engine, R"({"format": 1, "objects": [
        {"name": "A", "components": [{"type": "testmodule.LevelTestQualified", "ownValue": 2, "baseValue": 1}]}]})",
                                            "inline.json", problems);
    ASSERT_TRUE(scene) << (problems.empty() ? "" : problems[0].ToString());
    auto* c = scene->Find("A")->GetComponent<LevelTestQualified>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Total(), 3);
    EXPECT_EQ(c->TypeName(), "LevelTestQualified");
}
} // namespace
} // namespace ft::leveltest
