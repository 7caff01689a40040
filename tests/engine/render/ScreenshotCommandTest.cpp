// The real binary's --screenshot: draws a level offscreen and writes the last frame as a PNG.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <string>

namespace {
namespace fs = std::filesystem;

// The game binary sits at the top of the build folder this test was built in.
std::string FindGame()
{
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < 4 && !p.empty(); ++i, p = p.parent_path())
        if (fs::is_regular_file(p / "fourtowers", ec))
            return (p / "fourtowers").string();
    return {};
}

int RunGame(const std::string& arguments)
{
    std::string command = "SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=3.0 ALSOFT_DRIVERS=null '" +
                          FindGame() + "' " + arguments + " > /dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ScreenshotCommandTest, DrawsTheLevelAndWritesThePng)
{
    ASSERT_FALSE(FindGame().empty()) << "build the fourtowers target first";
    std::string png = ::testing::TempDir() + "/render_command_shot.png";
    fs::remove(png);
    ASSERT_EQ(RunGame("--screenshot '" + png +
                      "' --frames 3 --width 480 --height 270 --level tests/engine/render/screenshot_level.json"),
              0);
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 270);
    auto pixel = [&](int x, int yFromTop) {
        return data + (static_cast<size_t>(yFromTop) * 480 + static_cast<size_t>(x)) * 3;
    };
    // The sky (0.2, 0.4, 0.8) fills the top corners; the ground (green) the bottom ones.
    for (int x : {2, 477})
    {
        EXPECT_NEAR(pixel(x, 2)[0], 51, 3);
        EXPECT_NEAR(pixel(x, 2)[1], 102, 3);
        EXPECT_NEAR(pixel(x, 2)[2], 204, 3);
        EXPECT_GT(pixel(x, 267)[1], pixel(x, 267)[0]);
        EXPECT_GT(pixel(x, 267)[1], pixel(x, 267)[2]);
    }
    // The red cube stands in the middle.
    const stbi_uc* centre = pixel(240, 125);
    EXPECT_GT(centre[0], 150);
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
    stbi_image_free(data);
}

TEST(ScreenshotCommandTest, RefusesToDrawHeadless)
{
    ASSERT_FALSE(FindGame().empty()) << "build the fourtowers target first";
    EXPECT_EQ(RunGame("--headless --screenshot x.png --frames 1"), 2);
}
} // namespace
