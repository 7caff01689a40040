// Level files written to break the loader: out-of-range numbers, templates that multiply, floods of
// problems, navigation that cannot bake, links out of the game's folders, odd files and encodings.
#include "LevelTestSupport.h"

#include "engine/core/Paths.h"
#include "engine/level/LevelCheck.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace ft::leveltest
{
namespace
{
namespace fs = std::filesystem;

/// A game root of its own (levels/ and assets/ in a fresh temporary folder) for the test's life.
class TempRoot
{
public:
    TempRoot() : previous(Paths::Root())
    {
        // The process id separates test programs running side by side, and the counter separates
        // roots within one program: the first two of process 4711 end in 4711-0 and 4711-1.
        dir = fs::temp_directory_path() / ("ft-hostile-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        // Process ids come round again, so a folder left by a run that died before its destructor
        // could still be here and mix old files into the test.
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "assets");
        Paths::SetRoot(dir.string());
    }
    // The root goes back first, so Paths does not point into a folder being deleted. The
    // error_code overload keeps a failed removal from throwing, and an exception leaving a
    // destructor would end the test program.
    ~TempRoot()
    {
        Paths::SetRoot(previous);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Takes a path from the temporary root, such as "levels/grow/t0.json". Binary mode keeps the
    // bytes as given, which the UTF-16 files need. The stream is a temporary, so the file is
    // flushed and closed before the path is returned.
    fs::path Write(const std::string& relative, const std::string& text) const
    {
        fs::path p = dir / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    fs::path dir;

private:
    std::string previous;
    static inline int next = 0;
};

class HostileLevelTest : public LevelFixture
{
protected:
    // EXPECT, because ASSERT returns without a value and so does not compile here. The failure
    // text is cut to 200 characters since the flood test passes in thousands of entries.
    std::vector<LoadProblem> ProblemsInText(const std::string& text)
    {
        std::vector<LoadProblem> problems;
        std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(h.engine, text, "inline.json", problems);
        EXPECT_EQ(scene, nullptr) << text.substr(0, 200);
        return problems;
    }
    std::vector<LoadProblem> ProblemsInFile(const std::string& file)
    {
        std::vector<LoadProblem> problems;
        std::unique_ptr<Scene> scene = LevelLoader::Build(h.engine, file, problems);
        EXPECT_EQ(scene, nullptr) << file;
        return problems;
    }
    static std::string All(const std::vector<LoadProblem>& problems)
    {
        std::string out;
        for (const LoadProblem& p : problems)
            out += p.ToString() + "\n";
        return out;
    }
    // The count is asserted first because problems[0] does not exist on an empty list. ASSERT
    // leaves this helper but not the calling test, so a loop over cases goes on with its next row.
    static void ExpectOne(const std::vector<LoadProblem>& problems, const std::string& pointer,
                          const std::string& fragment)
    {
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        EXPECT_EQ(problems[0].pointer, pointer);
        EXPECT_NE(problems[0].message.find(fragment), std::string::npos) << problems[0].message;
    }
};

// 1e39 is an ordinary double but lies above the largest float, about 3.4028e38, so the parser
// takes it and the loader has to notice when narrowing. The pointer must end at the single number,
// not at the list around it: for [1, 1, 4e38] it is /objects/0/scale/2.
TEST_F(HostileLevelTest, NumbersBeyondTheFloatRangeAreProblemsAtTheirPlace)
{
    struct Case
    {
        const char* what;
        const char* object; // keys of object "A"
        const char* pointer;
    } const cases[] = {
        {"position", R"("position": [1e39, 0, 0])", "/objects/0/position/0"},
        {"rotation", R"("rotation": [0, -1e39, 0])", "/objects/0/rotation/1"},
        {"uniform scale", R"("scale": 1e39)", "/objects/0/scale"},
        {"scale vector", R"("scale": [1, 1, 4e38])", "/objects/0/scale/2"},
        {"float field", R"("components": [{"type": "LevelTestAllKinds", "speed": 1e39}])",
         "/objects/0/components/0/speed"},
        {"Vec2 field", R"("components": [{"type": "LevelTestAllKinds", "v2": [0, 1e39]}])",
         "/objects/0/components/0/v2/1"},
        {"Vec3 field", R"("components": [{"type": "LevelTestAllKinds", "v3": [-1e39, 0, 0]}])",
         "/objects/0/components/0/v3/0"},
        {"Vec4 field", R"("components": [{"type": "LevelTestAllKinds", "v4": [0, 0, 0, 1e39]}])",
         "/objects/0/components/0/v4/3"},
        {"rotation field", R"("components": [{"type": "LevelTestAllKinds", "turn": [1e39, 0, 0]}])",
         "/objects/0/components/0/turn/0"},
        {"colour", R"("components": [{"type": "LevelTestAllKinds", "tint": [1, 1e39, 1]}])",
         "/objects/0/components/0/tint/1"},
        {"curve key", R"("components": [{"type": "LevelTestAllKinds", "curve": [[0, 1], [1, 1e39]]}])",
         "/objects/0/components/0/curve/1/1"},
        {"list of vectors", R"("components": [{"type": "LevelTestAllKinds", "points": [[0, 0, 0], [0, 0, 1e39]]}])",
         "/objects/0/components/0/points/1/2"},
        {"list of floats", R"("components": [{"type": "LevelTestAllKinds", "weights": [1, 1e39]}])",
         "/objects/0/components/0/weights/1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The row "uniform scale" becomes {"format": 1, "objects": [{"name": "A", "scale":
        // 1e39}]}.
        std::string text = std::string(R"({"format": 1, "objects": [{"name": "A", )") + c.object + "}]}";
        ExpectOne(ProblemsInText(text), c.pointer, "beyond the range of a float");
    }
    ExpectOne(ProblemsInText(R"({"format": 1, "settings": {"gravity": [0, -1e39, 0]}})"), "/settings/gravity/1",
              "beyond the range of a float");

    // The largest float itself is still a float, and loads.
    std::vector<LoadProblem> problems;
    // 3.4e38 lies just below the limit, as 4e38 in the table lies just above it, so the two hold
    // the boundary from both sides.
    EXPECT_NE(LevelLoader::BuildFromText(h.engine, R"({"format": 1, "objects": [{"name": "A", "position": [3.4e38, 0, 0]}]})",
                                         "inline.json", problems),
              nullptr)
        << All(problems);
}

// Expanding t0 in full would make 2^26 - 1 = 67108863 objects. The limit has to act while they are
// being counted, since building them first would cost the memory and time of the whole tree.
TEST_F(HostileLevelTest, TemplatesThatMultiplyStopAtTheObjectLimitBeforeBuilding)
{
    TempRoot root;
    // t0 places t1 twice, t1 places t2 twice, ...: 2^26 objects from 26 small files.
    const int files = 26;
    for (int k = 0; k < files; ++k)
    {
        std::string next = "grow/t" + std::to_string(k + 1) + ".json";
        // The last file, t25, gets no children and so ends the chain. t0.json reads {"name": "T0",
        // "children": [{"template": "grow/t1.json"}, {"template": "grow/t1.json"}]}.
        std::string children = k + 1 < files ? R"(, "children": [{"template": ")" + next + R"("}, {"template": ")" +
                                                   next + R"("}])"
                                             : "";
        root.Write("levels/grow/t" + std::to_string(k) + ".json", R"({"name": "T)" + std::to_string(k) + "\"" +
                                                                      children + "}");
    }
    root.Write("levels/grow.json", R"({"format": 1, "objects": [{"name": "Small"}, {"template": "grow/t0.json"}]})");
    // The problem belongs to the entry of the level that pulls the templates in, index 1, and not
    // to a spot inside t0.json.
    ExpectOne(ProblemsInFile("levels/grow.json"), "/objects/1", "more than 1000000 objects");

    // The same files from further down make 2^11 - 1 objects: a level well inside the limit.
    root.Write("levels/fewer.json", R"({"format": 1, "objects": [{"template": "grow/t15.json"}]})");
    // Starting at t15 leaves the files t15 to t25, eleven layers that double from 1 to 1024
    // objects: 2047 in all, 2046 of them below the single root.
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> scene = LevelLoader::Build(h.engine, "levels/fewer.json", problems);
    ASSERT_NE(scene, nullptr) << All(problems);
    EXPECT_EQ(scene->RootObjects().size(), 1u);
}

// Each entry is the number 1 where an object belongs, so 5000 entries give 5000 problems: 1000 are
// kept, and one more line counts the other 4000.
TEST_F(HostileLevelTest, AFloodOfProblemsStopsAtTheLimitWithOneLineForTheRest)
{
    std::string text = R"({"format": 1, "objects": [)";
    const int count = 5000;
    for (int i = 0; i < count; ++i)
        text += i ? ",1" : "1";
    text += "]}";
    std::vector<LoadProblem> problems = ProblemsInText(text);
    // The messages below spell out 1000, so a change to maxProblems has to change those texts too.
    ASSERT_EQ(problems.size(), LoadContext::maxProblems + 1);
    EXPECT_EQ(problems[0].pointer, "/objects/0");
    EXPECT_EQ(problems.back().message, "... and 4000 more problems (only the first 1000 are listed)");

    // Keys written twice are counted the same way.
    std::string duplicates = R"({"format": 1, "objects": [)";
    // Each object repeats "name" once and gives one problem: 1500 in all, 1000 listed and 500
    // summed up.
    for (int i = 0; i < 1500; ++i)
        duplicates += std::string(i ? "," : "") + R"({"name": "A", "name": "A"})";
    duplicates += "]}";
    problems = ProblemsInText(duplicates);
    ASSERT_EQ(problems.size(), LoadContext::maxProblems + 1);
    EXPECT_EQ(problems.back().message, "... and 500 more problems (only the first 1000 are listed)");
}

TEST_F(HostileLevelTest, OddFilesSayWhatTheyAre)
{
    TempRoot root;
    fs::create_directories(root.dir / "levels/folder.json");
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. A loader that opened it before looking at its type would hang the test.
    ASSERT_EQ(::mkfifo((root.dir / "levels/pipe.json").c_str(), 0600), 0);
    // Sparse: 65 MB on paper, nothing on disk.
    fs::path big = root.Write("levels/big.json", "{}");
    // 65 << 20 is 68157440 bytes, one megabyte over the limit, so the size alone has to refuse the
    // file.
    fs::resize_file(big, (size_t{65} << 20));
    // The length is given because the literals hold zero bytes, and a std::string made from the
    // bare pointer would stop at the first one.
    root.Write("levels/utf16.json", std::string("\xFF\xFE{\0\"\0", 6));
    root.Write("levels/utf16_no_mark.json", std::string("{\0\"\0f\0", 6));
    struct Case
    {
        std::string file;
        const char* fragment;
    } const cases[] = {
        {(root.dir / "levels/folder.json").string(), "cannot read the level file: it is a folder"},
        {(root.dir / "levels/pipe.json").string(), "cannot read the level file: it is a FIFO (named pipe)"},
        {"/dev/zero", "cannot read the level file: it is a device"},
        {(root.dir / "levels/big.json").string(), "files above 64 MB are not read"},
        {(root.dir / "levels/nothing.json").string(), "cannot read the level file: no such file"},
        {"levels/utf16.json", "UTF-16 is not supported: save as UTF-8"},
        {"levels/utf16_no_mark.json", "UTF-16 is not supported: save as UTF-8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::vector<LoadProblem> problems = ProblemsInFile(c.file);
        ASSERT_EQ(problems.size(), 1u) << All(problems);
        // The file is reported just as it was passed in, absolute or relative.
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_NE(problems[0].message.find(c.fragment), std::string::npos) << problems[0].message;
    }
}

TEST_F(HostileLevelTest, BytesThatAreNotPrintableTextAreShownEscaped)
{
    // A terminal control written as a JSON escape in an unknown key.
    std::vector<LoadProblem> problems =
        ProblemsInText(R"({"format": 1, "objects": [{"name": "A", "\u001b[2J\u00ff": 1}]})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(),
              "inline.json: /objects/0/\\x1b[2J\xc3\xbf: unknown key of an object; expected name, tag, layer, "
              "active, position, rotation, scale, components, children, template or override");
    // Invalid UTF-8 stops the parser, whose message quotes the bytes it read: escaped too.
    problems = ProblemsInText("{\"format\": 1, \"objects\": [{\"name\": \"\xff\xfe\"}]}");
    ASSERT_EQ(problems.size(), 1u);
    const std::string line = problems[0].ToString();
    EXPECT_NE(line.find("ill-formed UTF-8"), std::string::npos) << line;
    EXPECT_NE(line.find("\\xff"), std::string::npos) << line;
    EXPECT_EQ(line.find('\xff'), std::string::npos) << line;
    EXPECT_EQ(EscapeForDisplay("Tür \xe2\x82\xac ok"), "Tür \xe2\x82\xac ok");
    // Four kinds of ill-formed UTF-8: an overlong form, an encoded surrogate, a value above
    // U+10FFFF and a sequence cut short. The bytes are escaped one by one, so e2 82 becomes
    // \xe2\x82.
    EXPECT_EQ(EscapeForDisplay("\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80 \xe2\x82"),
              "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xe2\\x82");
}

// A link can lead out of levels/ with no '..' in the path, so checking the text of a path is not
// enough: the loader has to see where the path really ends.
TEST_F(HostileLevelTest, LinksOutOfLevelsAndAssetsAreRefusedLikeDotDot)
{
    TempRoot root;
    // Beside levels/ and assets/ but inside the temporary root, so it is outside both folders and
    // TempRoot still removes it.
    fs::path outside = root.dir / "outside";
    fs::create_directories(outside);
    // The targets exist, so a refusal cannot be mistaken for a missing file.
    std::ofstream(outside / "secret.json") << R"({"name": "Secret"})";
    std::ofstream(outside / "secret.wav") << "RIFF";
    fs::create_symlink(outside / "secret.json", root.dir / "levels/link.json");
    fs::create_directory_symlink(outside, root.dir / "levels/out");
    fs::create_directory_symlink(outside, root.dir / "assets/out");
    // A link that stays inside levels/ is fine.
    root.Write("levels/real/guard.json", R"({"name": "Guard"})");
    fs::create_symlink(root.dir / "levels/real/guard.json", root.dir / "levels/alias.json");

    struct Case
    {
        const char* object;
        const char* pointer;
        const char* fragment;
    } const cases[] = {
        {R"({"template": "link.json"})", "/objects/0/template", "'link.json' leads outside levels/ through a link"},
        {R"({"template": "out/secret.json"})", "/objects/0/template", "leads outside levels/ through a link"},
        {R"({"name": "A", "components": [{"type": "LevelTestAllKinds", "sound": {"asset": "out/secret.wav"}}]})",
         "/objects/0/components/0/sound", "'out/secret.wav' leads outside assets/ through a link"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.object);
        ExpectOne(ProblemsInText(std::string(R"({"format": 1, "objects": [)") + c.object + "]}"), c.pointer,
                  c.fragment);
    }
    std::vector<LoadProblem> problems;
    // The alias resolves to levels/real/guard.json, so a rule that refused links as such would
    // fail here.
    EXPECT_NE(LevelLoader::BuildFromText(h.engine, R"({"format": 1, "objects": [{"template": "alias.json"}]})",
                                         "inline.json", problems),
              nullptr)
        << All(problems);

    // What the person at the command line names is theirs to choose, links and all.
    std::ofstream(outside / "level.json") << R"({"format": 1, "objects": [{"name": "Mine"}]})";
    fs::create_symlink(outside / "level.json", root.dir / "levels/mine.json");
    problems.clear();
    // The first path lies outside levels/ and the second leads there through a link. Both load,
    // because the folder rule covers references written in a level, not the path handed to Build.
    EXPECT_NE(LevelLoader::Build(h.engine, (outside / "level.json").string(), problems), nullptr) << All(problems);
    EXPECT_NE(LevelLoader::Build(h.engine, "levels/mine.json", problems), nullptr) << All(problems);
}

// A value outside its range is reported at its own key. A value that is allowed by itself but asks
// for too large a mesh is reported at /settings/navigation.
TEST_F(HostileLevelTest, NavigationThatCannotBakeIsAProblemWithItsPlace)
{
    struct Case
    {
        const char* navigation;
        const char* pointer;
        const char* fragment;
    } const cases[] = {
        {R"({"cellSize": 1e-30})", "/settings/navigation/cellSize", "the voxel size in metres, 0.01 to 10"},
        {R"({"cellHeight": 0})", "/settings/navigation/cellHeight", "the voxel height"},
        {R"({"agentHeight": 0})", "/settings/navigation/agentHeight", "above 0"},
        {R"({"maxClimb": -1})", "/settings/navigation/maxClimb", "the highest step in metres, 0 to 100"},
        {R"({"agentRadius": -0.5})", "/settings/navigation/agentRadius", "the agents' radius"},
        {R"({"maxSlope": 120})", "/settings/navigation/maxSlope", "0 to 90"},
        // 100 km of floor in 2 cm cells: millions of tiles.
        {R"({"cellSize": 0.02})", "/settings/navigation", "the navigation mesh cannot be baked: the level needs"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navigation);
        // The rows share one floor, 100000 metres on a side. At a cell size of 0.02 that is
        // 5000000 cells along each side, although 0.02 lies within 0.01 to 10. In the other rows
        // the single expected problem also means that no failed bake is reported on top of the bad
        // value.
        std::string text = std::string(R"({"format": 1, "settings": {"navigation": )") + c.navigation +
                           R"(}, "objects": [{"name": "Floor", "components": [{"type": "BoxCollider", "size": [100000, 1, 100000]}]}]})";
        ExpectOne(ProblemsInText(text), c.pointer, c.fragment);
    }

    // --check says the same and exits 1.
    TempRoot root;
    // RunLevelCheck takes a path, so the same level has to exist as a file under the temporary
    // root.
    root.Write("levels/vast.json", R"({"format": 1, "settings": {"navigation": {"cellSize": 0.02}}, "objects": [
        {"name": "Floor", "components": [{"type": "BoxCollider", "size": [100000, 1, 100000]}]}]})");
    EXPECT_EQ(RunLevelCheck("levels/vast.json"), 1);
    h.ExpectError("levels/vast.json: /settings/navigation: the navigation mesh cannot be baked");
}
} // namespace
} // namespace ft::leveltest
