/*
 * Feeds the level loader broken levels, from files and from text built in place, and checks that
 * it returns no scene and says where the fault lies. The fixture's helpers run the loader and hand
 * the problem list to the tests, several of which walk a table of cases and ask for a single
 * problem with an exact JSON pointer and a piece of the message. Other tests compare the log and
 * exit code of the level check, or make sure that a failed load leaves the current scene alone.
 * Table rows do not depend on each other, so they can be added or moved freely.
 */
#include "LevelTestSupport.h"

#include "engine/level/LevelCheck.h"

#include <algorithm>

namespace ft::leveltest
{
namespace
{
// Problems and ProblemsInText expect a null scene themselves, so the tests that use them judge
// just the list. A test that needs a scene back, or wants to watch the engine during a failed
// load, calls LevelLoader directly.
class LevelProblemsTest : public LevelFixture
{
protected:
    // EXPECT records the failure and still returns the list, so a level that loads by mistake also
    // shows up as a wrong count in the caller.
    std::vector<LoadProblem> Problems(const std::string& file)
    {
        std::vector<LoadProblem> problems;
        std::unique_ptr<Scene> scene = LevelLoader::Build(h.engine, file, problems);
        EXPECT_EQ(scene, nullptr) << file << " should not load";
        return problems;
    }
    // The text goes by the file name "inline.json", which problems in the level itself carry.
    // Templates it places are still read from files.
    std::vector<LoadProblem> ProblemsInText(const std::string& text)
    {
        std::vector<LoadProblem> problems;
        std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(h.engine, text, "inline.json", problems);
        EXPECT_EQ(scene, nullptr) << text;
        return problems;
    }
    // One line per problem, for failure messages: a wrong count alone would not say which problem
    // was extra.
    static std::string All(const std::vector<LoadProblem>& problems)
    {
        std::string out;
        for (const LoadProblem& p : problems)
            out += p.ToString() + "\n";
        return out;
    }
};

// A level here has one fault and must give one problem, so a mistake that sets off further
// messages fails the count. The same level then goes through the level check, which has to print
// the same finding.
TEST_F(LevelProblemsTest, EachKindOfBadInputNamesTheFileThePlaceAndWhatWasExpected)
{
    struct Case
    {
        const char* level; // under levels/test/broken/
        // Null stands for the level file itself. A fault inside a template is filed under the
        // template, and its pointer starts at that file's root: broken_field.json gives
        // /components/0/speed, without the /objects/0 of the level that places it.
        const char* file;  // the file the problem is in
        const char* pointer;
        const char* fragment;
    } const cases[] = {
        {"malformed.json", "levels/test/broken/malformed.json", "", "malformed JSON: parse error at line 4, column 19"},
        {"unknown_class.json", nullptr, "/objects/0/components/0/type",
         "unknown class 'LevelTestMovr' (did you mean 'LevelTestMover'?)"},
        {"unknown_field.json", nullptr, "/objects/0/components/0/sped", "unknown field of LevelTestMover"},
        {"wrong_type.json", nullptr, "/objects/0/components/0/speed", "expected a number"},
        {"missing_ref.json", nullptr, "/objects/0/components/0/target/ref",
         "no object '/A/Nobody': 'A' has no child 'Nobody'"},
        {"wrong_component_ref.json", nullptr, "/objects/0/components/0/partner", "'/B' has no LevelTestMover"},
        {"template_cycle.json", "levels/test/templates/cycle_b.json", "/children/0/template",
         "template cycle: test/templates/cycle_a.json -> test/templates/cycle_b.json -> test/templates/cycle_a.json"},
        {"missing_template.json", nullptr, "/objects/0/template",
         "no template file levels/test/templates/nothing.json"},
        {"template_outside.json", nullptr, "/objects/0/template", "must be relative to levels/, without '..'"},
        {"asset_dotdot.json", nullptr, "/objects/0/components/0/sound", "must not contain '..'"},
        {"asset_absolute.json", nullptr, "/objects/0/components/0/sound", "must be relative to assets/, not absolute"},
        {"wrong_format.json", nullptr, "/format", "this is a level of format 2; this game reads format 1"},
        {"unknown_key.json", nullptr, "/objects/0/postion", "unknown key of an object"},
        {"duplicate_key.json", nullptr, "/objects/0/name", "the key \"name\" is written twice"},
        {"bad_override.json", nullptr, "/objects/0/override/0/path", "no object 'Ears': 'G' has no child 'Ears'"},
        {"bad_template_field.json", "levels/test/templates/broken_field.json", "/components/0/speed",
         "expected a number"},
    };
    for (const Case& c : cases)
    {
        std::string level = std::string("levels/test/broken/") + c.level;
        SCOPED_TRACE(level);
        std::vector<LoadProblem> problems = Problems(level);
        // ASSERT ends the whole test here, not just the row, because the lines below read
        // problems[0].
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        const LoadProblem& p = problems[0];
        EXPECT_EQ(p.file, c.file ? c.file : level);
        EXPECT_EQ(p.pointer, c.pointer);
        EXPECT_NE(p.message.find(c.fragment), std::string::npos) << p.message;

        // --check reports the same line and exits 1.
        h.log.Clear();
        // The log has just been emptied, because error lines from loading or from earlier rows
        // would upset the comparison with a list of one line.
        EXPECT_EQ(RunLevelCheck(level), 1);
        // The printed form shows "/" where the pointer is empty, so the first row starts with
        // "levels/test/broken/malformed.json: /: malformed JSON".
        std::string expected = p.file + ": " + (p.pointer.empty() ? "/" : p.pointer) + ": " + p.message;
        // Compares the full list of errors, so an additional line fails as well.
        EXPECT_EQ(h.log.Texts(LogLevel::Error), std::vector<std::string>{expected});
        h.ExpectError(expected);
    }
}

TEST_F(LevelProblemsTest, EveryProblemOfAFileIsReportedAndNothingOfItIsLoaded)
{
    // The scene in place before the load, with one object added as a marker. The failed load must
    // leave both as they are.
    Scene& before = h.scene();
    before.CreateObject("Survivor");
    std::vector<LoadProblem> problems;
    EXPECT_FALSE(LevelLoader::Load(h.engine, "levels/test/broken/many_problems.json", problems));
    std::vector<std::string> where;
    for (const LoadProblem& p : problems)
        where.push_back(p.pointer);
    // The order shows two rounds: layers and component classes are reported for all objects first,
    // then field values and references. That is why both entries of /objects/1 stand before the
    // speed of /objects/0.
    EXPECT_EQ(where, (std::vector<std::string>{"/objects/0/layer", "/objects/1/components/0/type",
                                               "/objects/1/components/1/type", "/objects/0/components/0/speed",
                                               "/objects/0/components/0/target/ref"}))
        << All(problems);
    // The engine keeps its scene; no creation step of the broken level ran.
    EXPECT_EQ(&h.scene(), &before);
    // The same address alone would not show that the scene kept its content, so the marker is
    // looked up too.
    EXPECT_NE(h.scene().Find("Survivor"), nullptr);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(h.engine.sceneFactory);
}

// The fault sits in the template file, which both instances use, so the same file and pointer
// would come up once per instance if repeats were not dropped.
TEST_F(LevelProblemsTest, ABrokenTemplateInstancedTwiceIsReportedOnce)
{
    // Covered by the table too; here the point is the count with two instances.
    EXPECT_EQ(Problems("levels/test/broken/bad_template_field.json").size(), 1u);
}

// Each row becomes the components of object "A" in a small level with an empty root "B" beside it.
// The reference rows cover two stages: the form of the reference, such as a path without a leading
// '/', and its target, such as a name that does not exist.
TEST_F(LevelProblemsTest, MalformedReferencesAndValues)
{
    struct Case
    {
        const char* what;
        // Pasted in as the whole value of "components", brackets included, which lets the last row
        // put an object where the array belongs.
        const char* components; // the components array of object "A" (a sibling "B" exists)
        const char* pointer;
        // Component indexes count from 0: "A" holds one LevelTestMover, so index 1 is already one
        // too many and the message says "has only 1".
        const char* fragment;
    } const cases[] = {
        {"path without a root", R"([{"type": "LevelTestMover", "target": {"ref": "B"}}])",
         "/objects/0/components/0/target/ref", "starts with '/'"},
        {"path with an empty name", R"([{"type": "LevelTestMover", "target": {"ref": "/B/"}}])",
         "/objects/0/components/0/target/ref", "'/B/' has an empty name in it"},
        {"dot outside a template", R"([{"type": "LevelTestMover", "target": {"ref": "."}}])",
         "/objects/0/components/0/target/ref", "not inside a template"},
        {"object ref with a component key", R"([{"type": "LevelTestMover", "target": {"ref": "/B", "component": "X"}}])",
         "/objects/0/components/0/target/component", "expected only ref"},
        {"reference that is a string", R"([{"type": "LevelTestMover", "target": "/B"}])",
         "/objects/0/components/0/target", "expected an object reference"},
        {"component index beyond", R"([{"type": "LevelTestMover", "partner": {"ref": "/A", "component": "LevelTestMover", "index": 1}}])",
         "/objects/0/components/0/partner", "has only 1 LevelTestMover"},
        {"component of the wrong class", R"([{"type": "LevelTestMover", "partner": {"ref": "/A", "component": "Transform"}}])",
         "/objects/0/components/0/partner/component", "this field holds a LevelTestMover"},
        {"abstract class", R"([{"type": "LevelTestBase"}])", "/objects/0/components/0/type", "is abstract"},
        {"record is no component", R"([{"type": "LevelTestRecord"}])", "/objects/0/components/0/type",
         "is not a component class"},
        {"no type", R"([{"speed": 1}])", "/objects/0/components/0", "missing \"type\""},
        {"enum by a wrong name", R"([{"type": "LevelTestAllKinds", "mode": "Run"}])",
         "/objects/0/components/0/mode", "one of Idle, Patrol, Chase"},
        {"enum number out of range", R"([{"type": "LevelTestAllKinds", "mode": 3}])", "/objects/0/components/0/mode",
         "one of Idle"},
        {"unknown field in a record", R"([{"type": "LevelTestAllKinds", "settings": {"cont": 1}}])",
         "/objects/0/components/0/settings/cont", "unknown field of LevelTestRecord"},
        {"bad ref inside an array of records",
         R"([{"type": "LevelTestAllKinds", "records": [{}, {"target": {"ref": "/C"}}]}])",
         "/objects/0/components/0/records/1/target/ref", "no root object named 'C'"},
        {"asset path with a backslash", R"([{"type": "LevelTestAllKinds", "sound": {"asset": "a\\b.wav"}}])",
         "/objects/0/components/0/sound", "must be a plain path"},
        {"enabled that is no flag", R"([{"type": "LevelTestMover", "enabled": 1}])",
         "/objects/0/components/0/enabled", "expected true or false"},
        {"fields that is no object", R"([{"type": "LevelTestMover", "fields": 3}])",
         "/objects/0/components/0/fields", "expected an object of field values"},
        {"unknown field under fields", R"([{"type": "LevelTestMover", "fields": {"sped": 3}}])",
         "/objects/0/components/0/fields/sped", "unknown field of LevelTestMover"},
        {"components that is no array", R"({"type": "LevelTestMover"})", "/objects/0/components", "expected an array"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // For the row "no type" the text is {"format": 1, "objects": [{"name": "A", "components":
        // [{"speed": 1}]}, {"name": "B"}]}.
        std::string text = std::string(R"({"format": 1, "objects": [{"name": "A", "components": )") + c.components +
                           R"(}, {"name": "B"}]})";
        std::vector<LoadProblem> problems = ProblemsInText(text);
        // One fault, one problem: a reference of the wrong form, for instance, must not be
        // reported a second time as one that leads nowhere.
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        EXPECT_EQ(problems[0].file, "inline.json");
        EXPECT_EQ(problems[0].pointer, c.pointer);
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].message;
    }
}

// These rows hold whole levels, because the faults sit outside the component lists: in the
// top-level keys, settings, layers, names and overrides. An unknown key is reported at the key
// itself, while a missing "format" is reported at the document, since there is no key to point at.
TEST_F(LevelProblemsTest, BrokenLevelShapes)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* pointer;
        // The row with 1e999 is not a float overflow like 1e39: the number does not even fit a
        // double, so the parser gives up and the problem lies at the document instead of
        // /objects/0/position/0.
        const char* fragment;
    } const cases[] = {
        {"empty file", "", "", "malformed JSON"},
        {"not an object", "[1, 2]", "", "expected a level"},
        {"no format", R"({"objects": []})", "", "missing \"format\": 1"},
        {"format as text", R"({"format": "1"})", "/format", "expected 1"},
        {"unknown top-level key", R"({"format": 1, "object": []})", "/object", "unknown key of a level"},
        {"unknown setting", R"({"format": 1, "settings": {"gravty": [0, 1, 0]}})", "/settings/gravty",
         "unknown setting"},
        {"fixed step of zero", R"({"format": 1, "settings": {"fixedStep": 0}})", "/settings/fixedStep",
         "above 0"},
        {"layer number out of range", R"({"format": 1, "settings": {"layers": {"32": "Sky"}}})",
         "/settings/layers/32", "0..31"},
        {"layer name twice", R"({"format": 1, "settings": {"layers": {"8": "Sky", "9": "Sky"}}})",
         "/settings/layers/9", "already layer 8"},
        {"unknown navigation setting", R"({"format": 1, "settings": {"navigation": {"radius": 1}}})",
         "/settings/navigation/radius", "unknown field of NavigationSettings"},
        {"shadow map too small", R"({"format": 1, "settings": {"render": {"shadowMapSize": 16}}})",
         "/settings/render/shadowMapSize", "256 to 4096"},
        {"shadows as text", R"({"format": 1, "settings": {"render": {"shadows": "yes"}}})",
         "/settings/render/shadows", ""},
        {"render settings not an object", R"({"format": 1, "settings": {"render": true}})", "/settings/render",
         "render settings"},
        {"layer name not in the table", R"({"format": 1, "objects": [{"name": "A", "layer": "Sky"}]})",
         "/objects/0/layer", "no layer named 'Sky'"},
        {"name with a slash", R"({"format": 1, "objects": [{"name": "A/B"}]})", "/objects/0/name", "cannot contain '/'"},
        {"override without template", R"({"format": 1, "objects": [{"name": "A", "override": []}]})",
         "/objects/0/override", "belongs to a template instance"},
        {"object that is a number", R"({"format": 1, "objects": [3]})", "/objects/0", "expected an object"},
        {"rotation with two numbers", R"({"format": 1, "objects": [{"name": "A", "rotation": [1, 2]}]})",
         "/objects/0/rotation", "Euler degrees"},
        {"number too large", R"({"format": 1, "objects": [{"name": "A", "position": [1e999, 0, 0]}]})", "",
         "malformed JSON"},
        {"ambiguous root", R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "LevelTestMover",
            "target": {"ref": "/B"}}]}, {"name": "B"}, {"name": "B"}]})",
         "/objects/0/components/0/target/ref", "ambiguous: the level has 2 root objects named 'B'"},
        {"ambiguous child below the root", R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "LevelTestMover",
            "target": {"ref": "/B/C"}}]}, {"name": "B", "children": [{"name": "C"}, {"name": "C"}]}]})",
         "/objects/0/components/0/target/ref", "ambiguous: 'B' has 2 children named 'C'"},
        {"ambiguous grandchild", R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "LevelTestMover",
            "target": {"ref": "/B/C/D"}}]}, {"name": "B", "children": [{"name": "C", "children": [{"name": "D"},
            {"name": "E"}, {"name": "D"}]}]}]})",
         "/objects/0/components/0/target/ref", "ambiguous: 'C' has 2 children named 'D'"},
        {"ambiguous child from the level root", R"({"format": 1, "objects": [{"name": "A", "components": [{"type": "LevelTestMover",
            "target": {"ref": "./B/C"}}]}, {"name": "B", "children": [{"name": "C"}, {"name": "C"}]}]})",
         "/objects/0/components/0/target/ref", "ambiguous: "},
        {"override fields without a type",
         R"({"format": 1, "objects": [{"template": "test/templates/guard.json", "override": [{"fields": {}}]}]})",
         "/objects/0/override/0/fields", "needs the component's \"type\""},
        {"override path from the level root",
         R"({"format": 1, "objects": [{"template": "test/templates/guard.json", "override": [{"path": "/Guard/Eyes", "active": false}]}]})",
         "/objects/0/override/0/path", "relative to its root"},
        {"override of a component the object lacks",
         R"({"format": 1, "objects": [{"template": "test/templates/guard.json", "override": [{"type": "LevelTestAllKinds", "fields": {}}]}]})",
         "/objects/0/override/0/type", "has no LevelTestAllKinds"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<LoadProblem> problems = ProblemsInText(c.text);
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        EXPECT_EQ(problems[0].pointer, c.pointer);
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].message;
    }
}

// A parent of many children is looked up through an index while the references are read: it has
// to find what the one-by-one walk found, and say the same of a missing or a doubled name.
TEST_F(LevelProblemsTest, ReferencesIntoAParentOfManyChildren)
{
    // Puts refs into the components of "A" and gives "B" 41 children: C0 to C39, each with a child
    // "D", and at the end a second C7 without one. The double stands far from the first C7, so a
    // lookup that stops at its first match, or an index that keeps one entry per name, would miss
    // it.
    auto level = [](const std::string& refs) {
        std::string text = R"({"format": 1, "objects": [{"name": "A", "components": [)" + refs +
                           R"(]}, {"name": "B", "children": [)";
        for (int i = 0; i < 40; ++i)
            text += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) + R"(", "children": [{"name": "D"}]})";
        return text + R"(, {"name": "C7"}]}]})";
    };
    // Makes one component that points at the path. Callers join several with commas to fill the
    // array of "A".
    auto mover = [](const std::string& path) {
        return R"({"type": "LevelTestMover", "target": {"ref": ")" + path + R"("}})";
    };
    std::vector<LoadProblem> problems;
    // The second C7 is in this level too and it still loads: a doubled name becomes a problem when
    // a reference passes through it. The three paths lead to a child in the middle, a grandchild
    // and the last numbered child.
    std::unique_ptr<Scene> scene =
        LevelLoader::BuildFromText(h.engine, level(mover("/B/C25") + "," + mover("/B/C0/D") + "," + mover("/B/C39")),
                                   "inline.json", problems);
    ASSERT_NE(scene, nullptr) << All(problems);
    std::vector<LevelTestMover*> movers = scene->Find("A")->GetComponents<LevelTestMover>();
    ASSERT_EQ(movers.size(), 3u);
    // Find gets the path without the leading slash. Comparing addresses shows that the very object
    // was bound, not another of the same name; the 40 children called "D" make that count for the
    // second mover.
    EXPECT_EQ(movers[0]->target.get(), scene->Find("B/C25"));
    EXPECT_EQ(movers[1]->target.get(), scene->Find("B/C0/D"));
    EXPECT_EQ(movers[2]->target.get(), scene->Find("B/C39"));

    struct Case
    {
        const char* path;
        const char* message;
    };
    // "/B/C7/D" is ambiguous although just the first C7 has a "D": the step to C7 is judged before
    // the next name is looked at. "/B/C3/E" fails one step below the large parent, in a "C3" that
    // has a single child.
    const Case cases[] = {
        {"/B/Nobody", "no object '/B/Nobody': 'B' has no child 'Nobody'"},
        {"/B/C7", "'/B/C7' is ambiguous: 'B' has 2 children named 'C7'"},
        {"/B/C7/D", "'/B/C7/D' is ambiguous: 'B' has 2 children named 'C7'"},
        {"/B/C3/E", "no object '/B/C3/E': 'C3' has no child 'E'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        problems = ProblemsInText(level(mover(c.path)));
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        EXPECT_EQ(problems[0].pointer, "/objects/0/components/0/target/ref");
        // The full message is compared here, not a piece of it, because a lookup through the index
        // must word its answer as the walk does, down to the count of 2.
        EXPECT_EQ(problems[0].message, c.message);
    }
}

// A reader that calls itself for each layer runs out of stack at some depth, which ends the
// program without a message. The loader therefore has to limit the depth and turn the excess into
// a problem.
TEST_F(LevelProblemsTest, DeepNestingIsAProblemNotACrash)
{
    std::string text = R"({"format": 1, "objects": [)";
    const int depth = 5000;
    // Each round opens an object and an array, so 5000 rounds put 10000 layers of JSON inside the
    // outer two.
    for (int i = 0; i < depth; ++i)
        text += R"({"name": "N", "children": [)";
    // Closes what the first loop opened, and the line after it closes "objects" and the level. The
    // brackets match, so the text is valid JSON and its depth is what the loader has to object to.
    for (int i = 0; i < depth; ++i)
        text += "]}";
    text += "]}";
    std::vector<LoadProblem> problems = ProblemsInText(text);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("nested more than"), std::string::npos);
}

// Covers both results of the check: 0 and an info line for a level without problems, 1 and an
// error line for a file that cannot be read.
TEST_F(LevelProblemsTest, CheckOfACleanLevelExitsZeroAndOfAMissingFileOne)
{
    EXPECT_EQ(RunLevelCheck("levels/test/check_clean.json"), 0);
    EXPECT_TRUE(h.log.Contains(LogLevel::Info, "levels/test/check_clean.json: no problems"));
    EXPECT_EQ(RunLevelCheck("levels/test/no_such_level.json"), 1);
    // A file that cannot be read has no place inside it to name, so "/" stands where the pointer
    // would be.
    h.ExpectError("levels/test/no_such_level.json: /: cannot read the level file");
    EXPECT_TRUE(h.log.Contains(LogLevel::Error, "levels/test/no_such_level.json: /: cannot read the level file"));
}
} // namespace
} // namespace ft::leveltest
