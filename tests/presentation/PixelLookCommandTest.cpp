// `fourtowers --look pixel` as the game binary draws a level with the first-person player: whole-
// number blocks and palette colours only, at a desktop and a wide phone size. The interface is
// drawn over the pixel image at full resolution, so a small share of pixels may differ.
#include "presentation/PixelLook.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
struct Png
{
    int w = 0, h = 0;
    unsigned char* data = nullptr;
    ~Png() { stbi_image_free(data); }
    unsigned Key(int x, int y) const
    {
        const unsigned char* c = data + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return static_cast<unsigned>(c[0]) << 16 | static_cast<unsigned>(c[1]) << 8 | c[2];
    }
};

fs::path Root()
{
    const char* root = std::getenv("FOURTOWERS_ROOT");
    return root ? fs::path(root) : fs::current_path();
}

TEST(PixelLookCommand, BlocksOfTheWholeNumberScaleInPaletteColours)
{
    fs::path game = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path() / "fourtowers";
    ASSERT_TRUE(fs::exists(game)) << game;
    Png palette;
    int channels = 0;
    palette.data = stbi_load((Root() / "assets" / ft::PixelLook::paletteAsset).string().c_str(), &palette.w,
                             &palette.h, &channels, 4);
    ASSERT_NE(palette.data, nullptr);
    std::set<unsigned> allowed;
    for (int y = 0; y < palette.h; ++y)
        for (int x = 0; x < palette.w; ++x)
            allowed.insert(palette.Key(x, y));
    ASSERT_EQ(allowed.size(), 16u);

    struct Case
    {
        int w, h, scale;
    } const cases[] = {{1280, 720, 4}, {2400, 1080, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        fs::path out = fs::temp_directory_path() / ("ft_pixel_" + std::to_string(::getpid()) + ".png");
        std::string command = "SDL_VIDEODRIVER=offscreen " + game.string() + " --level levels/test/player_sandbox.json --look pixel --controls keyboard" +
                              " --screenshot " + out.string() + " --frames 20 --width " + std::to_string(c.w) +
                              " --height " + std::to_string(c.h) + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        Png p;
        p.data = stbi_load(out.string().c_str(), &p.w, &p.h, &channels, 4);
        fs::remove(out);
        ASSERT_NE(p.data, nullptr);
        ASSERT_EQ(p.w, c.w);
        ASSERT_EQ(p.h, c.h);

        // Both sizes are whole multiples of the 180-line image: no borders, blocks from the corner.
        long outsidePalette = 0, offBlock = 0;
        std::set<unsigned> used;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x)
            {
                const unsigned k = p.Key(x, y);
                used.insert(k);
                outsidePalette += allowed.count(k) ? 0 : 1;
                offBlock += k != p.Key(x / c.scale * c.scale, y / c.scale * c.scale) ? 1 : 0;
            }
        const long all = static_cast<long>(p.w) * p.h;
        EXPECT_LT(outsidePalette, all / 50) << "only palette colours, bar the interface";
        EXPECT_LT(offBlock, all / 50) << c.scale << " x " << c.scale << " blocks, bar the interface";
        EXPECT_GE(used.size(), 4u) << "sky, ground and the steps in several palette colours";
    }
}
} // namespace
