// The pixel-art camera's sizes, the pixel snapping and the colour effect's settings, headless.
#include "presentation/PixelCamera.h"
#include "presentation/SnapToPixel.h"
#include "presentation/cPrecision.h"

#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/Transform.h"
#include "harness/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ft
{
namespace
{
// Fits the pixel camera to various screen sizes and checks the scale, the viewport and the view
// height, then the snapping, the colour effect and what is reported when a part is missing. The
// fixture hangs the camera under a rig, so snapping on the rig can be judged by where the camera
// ends up. The screen size is static: a test sets it, steps a frame for the camera to refit, and
// the destructor restores the default. Only the test without a shader opens a window, because it
// has to look at a picture.
struct PixelCameraTest : ::testing::Test
{
    SceneHarness h;
    GameObject& rig = h.Create("Rig");
    GameObject& cameraObject = h.Create("Camera", &rig.transform());
    // Built in a lambda so that the camera is already orthographic when the pixel camera is added
    // by the next member.
    Camera& camera = [this]() -> Camera& {
        Camera& c = cameraObject.AddComponent<Camera>();
        c.orthographic = true;
        return c;
    }();
    PixelCamera& pixel = cameraObject.AddComponent<PixelCamera>();

    ~PixelCameraTest() override { Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight); }
};

TEST_F(PixelCameraTest, WholeNumberScaleCentredWithBorders)
{
    // The scale is the screen height over the reference height, rounded down but at least 1. For
    // 1500 x 1000 that is 1000 / 180 = 5; the image is 1500 / 5 = 300 wide and shown 900 high, and
    // the 100 rows left over are split into borders of 50, or 0.05 of the screen.
    struct Case
    {
        int screenW, screenH, reference;
        int scale, imageW, imageH, shownW, shownH;
        Rect viewport;
    } const cases[] = {
        {1920, 1080, 180, 6, 320, 180, 1920, 1080, {0.0f, 0.0f, 1.0f, 1.0f}},
        {1500, 1000, 180, 5, 300, 180, 1500, 900, {0.0f, 0.05f, 1.0f, 0.9f}},
        {1280, 720, 180, 4, 320, 180, 1280, 720, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2400, 1080, 180, 6, 400, 180, 2400, 1080, {0.0f, 0.0f, 1.0f, 1.0f}},
        // Width left over: 1283 / 4 = 320 image pixels, 3 screen pixels of border.
        {1283, 720, 180, 4, 320, 180, 1280, 720, {(1.0f - 1280.0f / 1283.0f) * 0.5f, 0.0f, 1280.0f / 1283.0f, 1.0f}},
        // One pixel shorter than the image: drawn at its own size, centred and cropped.
        {640, 179, 180, 1, 640, 180, 640, 180, {0.0f, (1.0f - 180.0f / 179.0f) * 0.5f, 1.0f, 180.0f / 179.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.screenW) + " x " + std::to_string(c.screenH));
        pixel.referenceHeight = c.reference;
        Screen::SetSize(c.screenW, c.screenH);
        // The new screen size and reference height take effect in the next frame, not when they
        // are set.
        h.StepFrames(1);
        EXPECT_EQ(pixel.scale(), c.scale);
        EXPECT_EQ(pixel.imageWidth(), c.imageW);
        EXPECT_EQ(pixel.imageHeight(), c.imageH);
        EXPECT_EQ(pixel.displayWidth(), c.shownW);
        EXPECT_EQ(pixel.displayHeight(), c.shownH);
        EXPECT_NEAR(camera.rect.x, c.viewport.x, 1e-6f);
        EXPECT_NEAR(camera.rect.y, c.viewport.y, 1e-6f);
        EXPECT_NEAR(camera.rect.width, c.viewport.width, 1e-6f);
        EXPECT_NEAR(camera.rect.height, c.viewport.height, 1e-6f);
    }
    // Cropped, the view keeps one world pixel per screen pixel: 179 rows of 1/32 unit.
    EXPECT_NEAR(camera.orthographicSize * 2.0f, 179.0f / 32.0f, 1e-5f);
    // In the last case the viewport is taller than the screen and starts below it; the camera must
    // still have rows to draw.
    EXPECT_GE(camera.pixelHeight(), 1);
}

TEST_F(PixelCameraTest, OrthographicSizeUsesTheRoundedDownHalfHeight)
{
    Screen::SetSize(1920, 1080);
    // Half the height is a whole-number division: 181 / 2 is 90, the same as for 180, which gives
    // 90 / 32 = 2.8125 units.
    for (int reference : {180, 181})
    {
        pixel.referenceHeight = reference;
        h.StepFrames(1);
        EXPECT_FLOAT_EQ(camera.orthographicSize, 90.0f / 32.0f) << reference;
    }
    // Half as many pixels to a unit doubles the view: 90 / 16 = 5.625.
    pixel.pixelsPerUnit = 16;
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize, 90.0f / 16.0f);
}

TEST_F(PixelCameraTest, NonsenseLevelValuesNeverGiveAZeroSize)
{
    Screen::SetSize(800, 600);
    // The screen height is divided by the first of these values and the half height by the second,
    // so zero in either has to be caught before the sums.
    pixel.referenceHeight = 0;
    pixel.pixelsPerUnit = 0;
    h.StepFrames(1);
    EXPECT_GE(pixel.imageWidth(), 1);
    EXPECT_GE(pixel.imageHeight(), 1);
    EXPECT_GE(pixel.scale(), 1);
    // A float division by zero does not stop the program but gives infinity or NaN, which this
    // would find.
    EXPECT_TRUE(std::isfinite(camera.orthographicSize));
}

TEST_F(PixelCameraTest, SnapCutsTowardZeroToWholeImagePixels)
{
    // One pixel is 1/32 = 0.03125 units. 0.07 is 2.24 pixels, cut to 2, or 0.0625. -0.07 is cut to
    // -2 as well, or -0.0625; rounding down would give -3, or -0.09375. 0.03 is 0.96 of a pixel
    // and becomes 0.
    rig.AddComponent<SnapToPixel>();
    struct Case
    {
        Vec3 at;
        Vec3 snapped;
    } const cases[] = {
        {{-0.07f, 0.07f, 3.3f}, {-0.0625f, 0.0625f, 3.3f}},
        {{0.07f, -0.07f, -1.0f}, {0.0625f, -0.0625f, -1.0f}},
        {{10.5f, 2.0f, 0.0f}, {10.5f, 2.0f, 0.0f}},
        {{0.03f, -0.03f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        rig.transform().SetPosition(c.at);
        h.StepFrames(1);
        // The camera's world position is what counts for the picture, so it is read here although
        // the rig is the one moved.
        const Vec3 p = cameraObject.transform().position();
        EXPECT_NEAR(p.x, c.snapped.x, 1e-5f) << c.at.x;
        EXPECT_NEAR(p.y, c.snapped.y, 1e-5f) << c.at.y;
        EXPECT_NEAR(p.z, c.snapped.z, 1e-5f) << "z is left alone";
    }
}

TEST(PixelCameraSetup, MissingPiecesAreReported)
{
    SceneHarness h;
    h.ExpectError("has no Camera");
    h.ExpectError("has no PixelCamera");
    GameObject& bare = h.Create("Bare");
    PixelCamera& pixel = bare.AddComponent<PixelCamera>();
    h.Create("Follow").AddComponent<SnapToPixel>();
    // Two frames, yet the counts below are one: each missing part is reported once and not again
    // every frame.
    h.StepFrames(2);
    EXPECT_EQ(pixel.imageWidth(), 0) << "nothing fitted without a camera";
    EXPECT_EQ(h.log.Count(LogLevel::Error, "PixelCamera: 'Bare' has no Camera"), 1);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "SnapToPixel: 'Follow' has no PixelCamera"), 1);
}

TEST(PrecisionEffect, WithoutItsShaderTheEffectReportsItOnceAndPassesThePictureOn)
{
    // Shaders that were found stay known for the run; this needs a run that has not met it yet.
    const std::string root = Paths::Root();
    // A root whose assets folder is empty, so the shader cannot be found. The real root is kept
    // above because the setting is static and later tests need it.
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "ft_no_shaders";
    std::filesystem::create_directories(empty / "assets");
    Paths::SetRoot(empty.string());
    // A shader found earlier is returned despite the changed root. The missing case cannot be
    // produced then, so the root is put back and the test skipped.
    const bool known = Shader::TryFind(cPrecision::shaderName) != nullptr;
    if (known)
    {
        Paths::SetRoot(root);
        GTEST_SKIP() << "the shader was loaded earlier in this run";
    }
    SceneHarness h;
    h.ExpectError("Shader not found: Hidden/cPrecision");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    h.engine.headless = false;
    Window& window = h.engine.Service<Window>();
    WindowSettings settings;
    settings.width = 64;
    settings.height = 48;
    std::string error;
    ASSERT_TRUE(window.Open(settings, error)) << error;
    GameObject& cam = h.Create("Camera");
    const Color sky{0.2f, 0.4f, 0.8f, 1.0f};
    cam.AddComponent<Camera>().clearColor = sky;
    cPrecision& effect = cam.AddComponent<cPrecision>();
    effect.colorPrecision = 2; // the effect itself would turn the sky into pure blue
    Picture p;
    // Five frames with the effect in place; the error is still expected only once.
    EXPECT_TRUE(window.RunFramesAndCapture(5, 1.0 / 60.0, p));
    window.Close();
    Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    // Put back before the checks, since a failing ASSERT below leaves the test at once.
    Paths::SetRoot(root);
    EXPECT_EQ(h.log.Count(LogLevel::Error, "Shader not found: Hidden/cPrecision"), 1);
    // The effect keeps its material even without a shader; the shader inside it is what is
    // missing.
    ASSERT_NE(effect.material(), nullptr);
    EXPECT_EQ(effect.material()->shader(), nullptr);
    // The middle of the 64 x 48 picture. The sky is 51, 102, 204 in bytes, and the checks allow
    // two steps either way for rounding.
    const Color c = p.At(32, 24);
    EXPECT_NEAR(c.r, sky.r, 2.0f / 255.0f) << "the picture passes unchanged";
    EXPECT_NEAR(c.g, sky.g, 2.0f / 255.0f);
    EXPECT_NEAR(c.b, sky.b, 2.0f / 255.0f);
}

TEST(PrecisionEffect, HandsItsSettingsToTheShaderEachFrame)
{
    SceneHarness h;
    GameObject& cam = h.Create("Camera");
    cam.AddComponent<Camera>();
    cPrecision& effect = cam.AddComponent<cPrecision>();
    ASSERT_NE(effect.material(), nullptr);
    ASSERT_NE(effect.material()->shader(), nullptr);
    EXPECT_EQ(effect.material()->shader()->kind(), Shader::Kind::Effect);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(effect.material()->GetFloat("_Colors"), 64.0f);
    // The fallback of -1 tells a setting that was written as 0 from one that was never written.
    EXPECT_FLOAT_EQ(effect.material()->GetFloat("_usePalette", -1.0f), 0.0f);

    effect.colorPrecision = 4;
    effect.usePalette = true;
    // Two frames with the palette switched on but missing, to show that the warning comes once.
    h.StepFrames(2);
    EXPECT_FLOAT_EQ(effect.material()->GetFloat("_Colors"), 4.0f);
    EXPECT_FLOAT_EQ(effect.material()->GetFloat("_usePalette"), 0.0f) << "no palette: the channels are cut";
    EXPECT_EQ(h.log.Count(LogLevel::Warning, "usePalette on but no palette"), 1);

    // usePalette has been on since before; assigning the palette is enough for the next frame to
    // pass both on.
    effect.palette = std::make_shared<Texture2D>(4, 1);
    h.StepFrames(1);
    EXPECT_FLOAT_EQ(effect.material()->GetFloat("_usePalette"), 1.0f);
    EXPECT_EQ(effect.material()->GetTexture("_Palette"), effect.palette.get());
}
} // namespace
} // namespace ft
