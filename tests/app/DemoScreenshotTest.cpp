// The demo level drawn from the player's start, as a player first sees it once the house advert
// has closed: checked by pixels, not by eye.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
struct Picture
{
    int w = 0, h = 0;
    unsigned char* data = nullptr;
    ~Picture() { stbi_image_free(data); }
    // Rows from the top, as the PNG stores them.
    const unsigned char* At(int x, int y) const { return data + (static_cast<size_t>(y) * w + x) * 4; }
    int Brightness(int x, int y) const { return At(x, y)[0] + At(x, y)[1] + At(x, y)[2]; }
};
} // namespace

TEST(DemoScreenshot, ShowsTheSkyTheGroundTheJoystickAreaAndTheEnemies)
{
    fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "fourtowers";
    ASSERT_TRUE(fs::exists(game)) << game;
    fs::path out = fs::temp_directory_path() / ("ft_demo_" + std::to_string(::getpid()) + ".png");
    std::string command = "SDL_VIDEODRIVER=offscreen " + game.string() +
                          " --screenshot " + out.string() + " --frames 400 --width 1280 --height 720 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Picture p;
    int channels = 0;
    p.data = stbi_load(out.string().c_str(), &p.w, &p.h, &channels, 4);
    ASSERT_NE(p.data, nullptr);
    ASSERT_EQ(p.w, 1280);
    ASSERT_EQ(p.h, 720);
    fs::remove(out);

    // Sky above (blue dominant), ground below (green dominant), on the right half.
    const unsigned char* sky = p.At(900, 100);
    EXPECT_GT(sky[2], sky[0]);
    const unsigned char* ground = p.At(900, 650);
    EXPECT_GT(ground[1], ground[0]);
    EXPECT_GT(ground[1], ground[2]);
    // The joystick area tints the left half: the same rows differ from the right half.
    EXPECT_NE(p.Brightness(300, 100), p.Brightness(900, 100));
    EXPECT_NE(p.Brightness(300, 650), p.Brightness(900, 650));

    // Not blank, and red enemies somewhere on the horizon band.
    int colours = 0, reddish = 0;
    int last = -1;
    for (int y = 250; y < 450; y += 2)
        for (int x = 0; x < p.w; x += 2)
        {
            const unsigned char* c = p.At(x, y);
            if (c[0] > 150 && c[1] < 90 && c[2] < 90)
                ++reddish;
            int key = (c[0] / 32) * 64 + (c[1] / 32) * 8 + c[2] / 32;
            if (key != last)
                ++colours;
            last = key;
        }
    EXPECT_GT(colours, 50);
    EXPECT_GT(reddish, 5);
}

// At a phone's 2400 x 1080 the buttons wear their faces: the jump arrow points up, the crouch
// arrow down (wide head above the stem, or below it), and the sprint and pause faces are drawn.
TEST(DemoScreenshot, TheButtonsShowWhatTheyDoAtPhoneSize)
{
    fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "fourtowers";
    ASSERT_TRUE(fs::exists(game)) << game;
    fs::path out = fs::temp_directory_path() / ("ft_buttons_" + std::to_string(::getpid()) + ".png");
    std::string command = "SDL_VIDEODRIVER=offscreen " + game.string() + " --screenshot " + out.string() +
                          " --frames 330 --width 2400 --height 1080 > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    Picture p;
    int channels = 0;
    p.data = stbi_load(out.string().c_str(), &p.w, &p.h, &channels, 4);
    ASSERT_NE(p.data, nullptr);
    ASSERT_EQ(p.w, 2400);
    fs::remove(out);

    // The canvas scales the 1280 x 720 layout by the log-mean of 2400/1280 and 1080/720.
    const float s = std::sqrt(2400.0f / 1280.0f * 1080.0f / 720.0f);
    struct Face
    {
        float cx, cy, size; // centre from the top left, and side, in pixels
        // Horizontal extent of the glyph's dark outline on the row `f` of the face (0 top, 1 bottom).
        int Extent(const Picture& pic, float f) const
        {
            const int y = static_cast<int>(cy - size / 2 + f * size);
            int first = -1, last = -1;
            for (int x = static_cast<int>(cx - size * 0.4f); x <= static_cast<int>(cx + size * 0.4f); ++x)
                if (pic.Brightness(x, y) < 300)
                {
                    first = first < 0 ? x : first;
                    last = x;
                }
            return first < 0 ? 0 : last - first;
        }
    };
    const Face jump{2400 - 90 * s, 1080 - 90 * s, 120 * s};
    const Face crouch{2400 - 90 * s, 1080 - 230 * s, 120 * s};
    const Face sprint{2400 - 230 * s, 1080 - 90 * s, 120 * s};
    const Face pause{2400 - 70 * s, 70 * s, 90 * s};
    // Rows through the upper and the lower half of the arrows: one crosses a head, the other a stem.
    EXPECT_GT(jump.Extent(p, 0.30f), 3 * crouch.Extent(p, 0.30f) / 2) << "jump: the head on top";
    EXPECT_GT(crouch.Extent(p, 0.44f), 3 * jump.Extent(p, 0.44f) / 2) << "crouch: the head below";
    EXPECT_GT(crouch.Extent(p, 0.30f), static_cast<int>(0.1f * crouch.size)) << "the stem is drawn";
    EXPECT_GT(sprint.Extent(p, 0.4f), static_cast<int>(0.3f * sprint.size)) << "the sprint chevrons";
    EXPECT_GT(pause.Extent(p, 0.5f), static_cast<int>(0.3f * pause.size)) << "the two pause bars";
    EXPECT_GT(jump.Extent(p, 0.76f), static_cast<int>(0.25f * jump.size)) << "the word under the arrow";
}
