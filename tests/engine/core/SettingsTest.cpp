// The settings store under saves that are killed half-way: the value survives, and the temporary
// files such saves leave behind are cleared by the next save.
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ft
{
namespace
{
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest()
    {
        dir = fs::temp_directory_path() / ("ft-settings-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "settings.json").string();
    }
    ~SettingsTest() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The id of a process that has ended (and been reaped), so no process runs under it now.
    static pid_t DeadPid()
    {
        pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    fs::path dir;
    std::string file;
};

TEST_F(SettingsTest, ASaveClearsTheTemporariesOfKilledSavesOnly)
{
    const std::string dead = "settings.json.tmp-" + std::to_string(DeadPid());
    const std::string live = "settings.json.tmp-" + std::to_string(::getppid()); // a save still running
    for (const std::string& name : {dead, live, std::string("other.json.tmp-1"), std::string("settings.json.tmp-x")})
        std::ofstream(dir / name) << "{";
    Settings store(file);
    store.SetInt("volume", 7);
    EXPECT_EQ(Temporaries(), (std::vector<std::string>{"other.json.tmp-1", live, "settings.json.tmp-x"}));
    EXPECT_EQ(Settings(file).GetInt("volume"), 7);
}

TEST_F(SettingsTest, AValueSurvivesSavesKilledMidWriteAndTheirLeftoversGo)
{
    {
        Settings store(file);
        store.SetInt("level", 3);
    }
    // A few kills while another process saves as fast as it can.
    for (int kill = 0; kill < 3; ++kill)
    {
        pid_t child = ::fork();
        if (child == 0)
        {
            Settings store(file);
            for (int i = 0;; ++i)
                store.SetString("noise", std::string(static_cast<size_t>(1000 + i % 5000), 'x'));
        }
        ::usleep(20000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(Settings(file).GetInt("level"), 3) << "after kill " << kill;
    }
    Settings store(file);
    store.SetInt("level", 4);
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_EQ(Settings(file).GetInt("level"), 4);
}
} // namespace
} // namespace ft
