// Meshes stored beside their level: --bake writes one, the next start takes it instead of baking,
// and a level changed since (or a damaged file) is baked again with a warning.
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavMeshSystem.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace ft
{
namespace
{
namespace fs = std::filesystem;

// Every bake here plays the start of a new process: BakeAsAStart empties the memory cache and
// names the level file, leaving the file beside the level or a fresh bake as the source of the
// mesh. The log tells which of the two it was. Writing is a switch shared by the whole process,
// turned on only around a bake that is meant to store its mesh.
struct NavStoredMeshTest : ::testing::Test
{
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path folder = fs::temp_directory_path() / ("ft_navstore_" + std::to_string(getpid()));
    fs::path level = folder / "yard.json";
    fs::path stored = folder / "yard.navmesh";
    std::vector<NavSourceMesh> sources{NavSourceMesh::Box({0, -0.5f, 0}, {20, 1, 20}),
                                       NavSourceMesh::Box({0, 1, 0}, {2, 2, 2})};

    NavStoredMeshTest()
    {
        fs::create_directories(folder);
        std::ofstream(level) << "{}";
        NavBakeCache::Clear();
    }
    ~NavStoredMeshTest() override
    {
        // A failed ASSERT leaves the test early, possibly with writing still on, so it is turned
        // off here for the tests that follow.
        NavBakeCache::SetWriteStored(false);
        NavBakeCache::Clear();
        fs::remove_all(folder);
    }

    // A scene of the level, as a start builds it; the memory cache forgotten, as in a new process.
    bool BakeAsAStart(SceneHarness& h, const std::vector<NavSourceMesh>& geometry)
    {
        NavBakeCache::Clear();
        // Has to be set before the bake, which derives the place of the stored mesh from it.
        h.scene().levelFile = level.string();
        return NavMeshSystem::Get(h.scene()).Bake(NavBuildSettings{}, geometry);
    }
};

TEST_F(NavStoredMeshTest, TheStoredMeshIsTakenUntilTheLevelChangesOrTheFileIsDamaged)
{
    EXPECT_EQ(NavBakeCache::StoredPathFor(level.string()), stored.string());
    EXPECT_EQ(NavBakeCache::StoredPathFor(""), "") << "a level from text has nowhere to be stored";

    {
        SceneHarness h;
        NavBakeCache::SetWriteStored(true);
        ASSERT_TRUE(BakeAsAStart(h, sources));
        NavBakeCache::SetWriteStored(false);
        EXPECT_TRUE(h.log.Contains(LogLevel::Info, "NavMeshSystem: stored " + stored.string()));
        ASSERT_TRUE(fs::is_regular_file(stored));
    }
    float baked = 0.0f;
    {
        SceneHarness h;
        ASSERT_TRUE(BakeAsAStart(h, sources));
        EXPECT_TRUE(h.log.Contains(LogLevel::Info, "(from the mesh stored beside the level)"));
        EXPECT_EQ(h.log.Count(LogLevel::Warning), 0);
        NavPath path;
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
        baked = path.Length();
        // The straight line is 16 m and runs through the box at the origin, so a longer path
        // proves the hole survived storing.
        EXPECT_GT(baked, 16.0f) << "the stored mesh still goes round the box";
    }
    {
        // One box moved: the stored mesh is of another level now.
        std::vector<NavSourceMesh> moved{sources[0], NavSourceMesh::Box({3, 1, 0}, {2, 2, 2})};
        SceneHarness h;
        ASSERT_TRUE(BakeAsAStart(h, moved));
        EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "was baked from other inputs"));
        EXPECT_FALSE(h.log.Contains(LogLevel::Info, "stored beside the level"));
    }

    // Taken while the file is whole; the damages below use it to find the middle and to cut the
    // file to a third.
    const auto size = fs::file_size(stored);
    struct Damage
    {
        const char* what;
        std::function<void()> apply;
    } const damages[] = {
        {"a byte changed", [&] {
             // Opening for both reading and writing keeps the existing content, so just the one
             // byte in the middle is overwritten and the length stays the same.
             std::fstream f(stored, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(size / 2));
             f.put('\x5a');
         }},
        {"cut short", [&] { fs::resize_file(stored, size / 3); }},
        {"not ours", [&] { std::ofstream(stored, std::ios::trunc) << "{\"format\": 1}"; }},
    };
    for (const Damage& d : damages)
    {
        SCOPED_TRACE(d.what);
        SceneHarness writer;
        NavBakeCache::SetWriteStored(true);
        // The previous round left a damaged file behind, so each round stores a whole one before
        // spoiling it.
        ASSERT_TRUE(BakeAsAStart(writer, sources));
        NavBakeCache::SetWriteStored(false);
        d.apply();
        SceneHarness h;
        ASSERT_TRUE(BakeAsAStart(h, sources)) << "baked again";
        EXPECT_TRUE(h.log.Contains(LogLevel::Warning, "is damaged; baking again"));
        NavPath path;
        ASSERT_TRUE(NavMeshSystem::Get(h.scene()).CalculatePath({-8, 0, 0}, {8, 0, 0}, path));
        // The fresh bake has to give the same path as the stored mesh did.
        EXPECT_FLOAT_EQ(path.Length(), baked);
    }
}
} // namespace
} // namespace ft
