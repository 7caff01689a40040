// The pixel look drawn through the real GL ES path (offscreen driver) and checked by pixels:
// whole-number blocks, black borders, and only the colours the effect allows.
#include "presentation/PixelCamera.h"
#include "presentation/cPrecision.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace ft
{
namespace
{
// Draws a small lit scene through the pixel camera into an offscreen window, then judges the
// captured picture pixel by pixel. A test opens a PixelLook, sets up the precision component,
// draws, and passes the picture to CheckLayout, which hands back the set of colours for the test's
// own colour rules. Open has to come first, because it creates the camera and fills the two
// component pointers. Colours are compared as packed 0xRRGGBB keys without alpha, each channel
// rounded to the nearest byte, so 0.5 becomes 128.
uint32_t Key(const Color& c)
{
    // Channels must lie in 0..1: a larger value would spill into the bits of the next channel.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

/// A window of the given size with an orthographic pixel camera over a few lit shapes.
struct PixelLook
{
    SceneHarness h;
    PixelCamera* pixel = nullptr;
    cPrecision* precision = nullptr;

    void Open(int w, int hgt)
    {
        // Both variables must be set before the window opens. The last argument differs: 0 keeps a
        // video driver already chosen in the environment, 1 replaces any GLES version found there.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        h.engine.headless = false;
        WindowSettings settings;
        settings.width = w;
        settings.height = hgt;
        std::string error;
        // A failed ASSERT leaves only Open, not the calling test, so the pointers stay null and
        // the callers check `pixel` before going on.
        ASSERT_TRUE(window().Open(settings, error)) << error;
        ASSERT_EQ(Screen::width(), w);
        ASSERT_EQ(Screen::height(), hgt);

        GameObject& cam = h.Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 0, -10});
        Camera& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        camera.clearColor = {0.35f, 0.55f, 0.9f, 1.0f};
        pixel = &cam.AddComponent<PixelCamera>();
        precision = &cam.AddComponent<cPrecision>();
        GameObject& sun = h.Create("Sun");
        sun.transform().SetEulerAngles({40, 30, 0});
        sun.AddComponent<Light>();
        // Round lit shapes: smooth shading across many colours before the effect cuts them.
        const struct
        {
            const char* mesh;
            Vec3 at;
            Color color;
        } shapes[] = {{"sphere", {-2.5f, 0.5f, 0}, {0.9f, 0.3f, 0.2f}},
                      {"sphere", {1.0f, -0.8f, 0}, {0.2f, 0.8f, 0.3f}},
                      {"cube", {3.0f, 1.2f, 0}, {0.9f, 0.8f, 0.2f}},
                      {"capsule", {0.0f, 1.5f, 2}, {0.6f, 0.3f, 0.8f}}};
        for (const auto& s : shapes)
        {
            GameObject& o = h.Create(s.mesh);
            o.transform().SetPosition(s.at);
            // The turn shows the cube's faces at different angles to the light, so it adds several
            // shades rather than one flat square.
            o.transform().SetEulerAngles({25, 40, 0});
            o.transform().SetLocalScale(Vec3(2.0f));
            o.AddComponent<MeshFilter>().mesh = Mesh::Primitive(s.mesh);
            auto m = std::make_shared<Material>(Shader::Find("Diffuse"));
            m->SetColor(s.color);
            o.AddComponent<MeshRenderer>().SetSharedMaterial(m);
        }
    }
    ~PixelLook()
    {
        // Runs before `h` is destroyed, so the window service can still be reached. The screen
        // size is static and would otherwise carry over into the next case or test.
        window().Close();
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    }
    Window& window() { return h.engine.Service<Window>(); }
    Picture Draw()
    {
        Picture p;
        EXPECT_TRUE(window().RunFramesAndCapture(3, 1.0 / 60.0, p));
        return p;
    }

    /// Checks the borders and the blocks; returns the colours shown inside the image.
    std::set<uint32_t> CheckLayout(const Picture& p, int expectedScale)
    {
        std::set<uint32_t> colours;
        const int s = pixel->scale();
        EXPECT_EQ(s, expectedScale);
        // The image is centred, so half of the spare space lies before it: 1000 rows with 900
        // shown give y0 = 50. An odd remainder rounds up, 5 spare pixels giving 3.
        const int x0 = static_cast<int>(std::lround(static_cast<float>(p.width - pixel->displayWidth()) * 0.5f));
        const int y0 = static_cast<int>(std::lround(static_cast<float>(p.height - pixel->displayHeight()) * 0.5f));
        // Errors are counted and checked once after the loops; an expectation per pixel could
        // print millions of failures for one bad picture.
        int blockErrors = 0, borderErrors = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                const Color c = p.At(x, y);
                const bool inside =
                    x >= x0 && x < x0 + pixel->displayWidth() && y >= y0 && y < y0 + pixel->displayHeight();
                if (!inside)
                {
                    // Border pixels never enter the colour set, so the callers' limits apply to
                    // the image alone.
                    borderErrors += Key(c) != 0 ? 1 : 0;
                    continue;
                }
                colours.insert(Key(c));
                // Integer division finds the first pixel of the block: with y0 = 50 and s = 5, row
                // 63 gives 13 / 5 * 5 = 10, so it is compared with row 60. Offsets are not
                // negative here, as outside pixels were skipped above.
                const Color corner = p.At(x0 + (x - x0) / s * s, y0 + (y - y0) / s * s);
                blockErrors += Key(c) != Key(corner) ? 1 : 0;
            }
        EXPECT_EQ(borderErrors, 0) << "the borders are black";
        EXPECT_EQ(blockErrors, 0) << "every image pixel is a " << s << " x " << s << " block";
        return colours;
    }
};

TEST(PixelLookPicture, QuantisedLookAtPhoneAndDesktopSizes)
{
    struct Case
    {
        // borderRows counts the black rows on one side, top or bottom. Each case shows 180 blocks
        // in height: 720 / 4, 1080 / 6 and (1000 - 2 * 50) / 5.
        int w, h, scale, borderRows;
    } const cases[] = {{1280, 720, 4, 0}, {2400, 1080, 6, 0}, {1500, 1000, 5, 50}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        PixelLook look;
        look.Open(c.w, c.h);
        ASSERT_NE(look.pixel, nullptr);
        // Four levels per channel are 255 / 3 = 85 apart: 0, 85, 170 and 255. This has to be set
        // between Open, which creates the component, and Draw.
        look.precision->colorPrecision = 4;
        const Picture p = look.Draw();
        ASSERT_EQ(p.width, c.w);
        ASSERT_EQ(p.height, c.h);
        EXPECT_EQ(look.pixel->displayHeight(), c.h - 2 * c.borderRows);
        const std::set<uint32_t> colours = look.CheckLayout(p, c.scale);
        EXPECT_LE(colours.size(), 4u * 4u * 4u) << "at most _Colors cubed";
        // The lower limit keeps a blank or single-coloured picture from passing the other checks.
        EXPECT_GE(colours.size(), 6u) << "the sky and the shaded shapes show";
        for (uint32_t k : colours)
            for (int shift : {16, 8, 0})
            {
                const uint32_t v = (k >> shift) & 0xFF;
                // The middle levels may be off by one from rounding; the end levels must be exact.
                EXPECT_TRUE(v == 0 || v == 255 || std::abs(static_cast<int>(v) - 85) <= 1 ||
                            std::abs(static_cast<int>(v) - 170) <= 1)
                    << "channel value " << v << " is one of 4 levels";
            }
    }
}

TEST(PixelLookPicture, PaletteLookShowsOnlyPaletteColours)
{
    PixelLook look;
    look.Open(1500, 1000);
    ASSERT_NE(look.pixel, nullptr);
    auto palette = std::make_shared<Texture2D>(4, 1);
    const Color colours[] = {{0.1f, 0.1f, 0.2f}, {0.9f, 0.9f, 0.8f}, {0.8f, 0.2f, 0.2f}, {0.3f, 0.6f, 0.9f}};
    std::set<uint32_t> allowed{0}; // the borders
    for (int i = 0; i < 4; ++i)
    {
        palette->SetPixel(i, 0, colours[i]);
        // The colour is read back from the texture rather than taken from the array, so the key
        // matches what the texture reports after storing it.
        allowed.insert(Key(palette->GetPixel(i, 0)));
    }
    palette->Apply();
    look.precision->usePalette = true;
    look.precision->palette = palette;
    const Picture p = look.Draw();
    const std::set<uint32_t> shown = look.CheckLayout(p, 5);
    // One of the four entries may go unused, since nothing in the scene is made to match each of
    // them.
    EXPECT_GE(shown.size(), 3u);
    for (uint32_t k : shown)
        EXPECT_TRUE(allowed.count(k)) << std::hex << k << " is not a palette colour";
}
} // namespace
} // namespace ft
