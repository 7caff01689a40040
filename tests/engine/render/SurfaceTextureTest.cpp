// The committed surface textures are the generator's output, and they load as surfaces: repeating
// and mipmapped.
#include "engine/core/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "tools/texgen/TexGen.h"

#include <gtest/gtest.h>

namespace ft
{
namespace
{
TEST(SurfaceTextureTest, CommittedTexturesMatchTheGenerator)
{
    // Fixes the number of recipes; an empty list would let the loop below pass without comparing
    // anything.
    ASSERT_EQ(texgen::Recipes().size(), 5u);
    for (const texgen::Recipe& r : texgen::Recipes())
    {
        SCOPED_TRACE(r.file);
        std::string error;
        // LoadAsset returns the general texture type, while pixels are read from Texture2D. A
        // failed load and a texture of another kind both end as null here.
        auto loaded = std::dynamic_pointer_cast<Texture2D>(Texture::LoadAsset(Paths::Asset("textures/" + r.file), error));
        ASSERT_TRUE(loaded) << error << " (run the 'textures' target)";
        const texgen::Image expected = r.make();
        ASSERT_EQ(loaded->width(), expected.width);
        ASSERT_EQ(loaded->height(), expected.height);
        // The largest difference is collected first and checked once, so an outdated file gives
        // one failure instead of one for each pixel.
        int worst = 0;
        for (int y = 0; y < expected.height; ++y)
            for (int x = 0; x < expected.width; ++x)
                for (int k = 0; k < 4; ++k)
                {
                    // The file is top row first; the texture bottom row first.
                    const int want = expected.rgba[(static_cast<size_t>(expected.height - 1 - y) * expected.width + x) * 4 + k];
                    const int got = loaded->pixels()[(static_cast<size_t>(y) * expected.width + x) * 4 + k];
                    worst = std::max(worst, std::abs(want - got));
                }
        EXPECT_LE(worst, 1) << "assets/textures is out of date; run the 'textures' target";
        EXPECT_EQ(loaded->wrapMode, TextureWrap::Repeat);
        EXPECT_EQ(loaded->filterMode, FilterMode::Trilinear);
    }
}

// Opposite edges continue each other (no seam where the picture repeats), and the pictures are
// not flat: a generator that made one colour would pass the comparison above.
TEST(SurfaceTextureTest, TexturesRepeatWithoutASeamAndHaveDetail)
{
    for (const texgen::Recipe& r : texgen::Recipes())
    {
        SCOPED_TRACE(r.file);
        const texgen::Image img = r.make();
        // The width is used for both directions, so the sums below rely on square pictures.
        const int n = img.width;
        auto at = [&](int x, int y, int k) { return static_cast<int>(img.rgba[(static_cast<size_t>(y) * n + x) * 4 + k]); };
        double edgeJump = 0, innerJump = 0;
        int lo = 255, hi = 0;
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
            {
                // Adds up the differences between the last and first column and between the last
                // and first row, which become neighbours when the picture repeats.
                edgeJump += std::abs(at(n - 1, i, k) - at(0, i, k)) + std::abs(at(i, n - 1, k) - at(i, 0, k));
                // The yardstick is taken across the middle between pixels four apart; with n = 256
                // these are 127 and 131.
                innerJump += std::abs(at(n / 2 - 1, i, k) - at(n / 2 + 3, i, k)) +
                             std::abs(at(i, n / 2 - 1, k) - at(i, n / 2 + 3, k));
                lo = std::min(lo, at(i, i, k));
                hi = std::max(hi, at(i, i, k));
            }
        // Each sum has 6n terms: n positions, three channels and two directions. The extra n
        // therefore allows about a sixth of a level per term, which keeps a very smooth picture
        // from failing on rounding.
        EXPECT_LE(edgeJump, innerJump * 1.5 + n) << "the wrap-around step is like any other step inside";
        EXPECT_GT(hi - lo, 20);
    }
}

TEST(SurfaceTextureTest, SurfaceMaterialsLayTheirTextureInWorldUnits)
{
    for (const char* name : {"ground", "paving", "rock", "tower", "ship"})
    {
        SCOPED_TRACE(name);
        std::string error;
        auto m = Material::LoadAsset(Paths::Asset(std::string("materials/") + name + ".json"), error);
        ASSERT_TRUE(m) << error;
        // Fatal because the next line reads through this pointer.
        ASSERT_NE(m->GetTexture("_MainTex"), nullptr);
        // A texture laid out in world units gets coordinates far outside 0 to 1 on a large
        // surface, so it has to repeat there instead of stretching its edge pixels.
        EXPECT_EQ(m->GetTexture("_MainTex")->wrapMode, TextureWrap::Repeat);
        EXPECT_GT(m->GetFloat("_WorldTile"), 0.5f);
    }
}
} // namespace
} // namespace ft
