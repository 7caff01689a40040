// Pictures drawn through the real GL ES path (offscreen driver, no display) and read back.
// MESA_GLES_VERSION_OVERRIDE=3.0 makes the driver refuse anything beyond ES 3.0.
#include "engine/level/LevelSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderImage.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "harness/SceneHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <stb_image.h>

namespace ft {
namespace {
// Used both as the camera's clear colour and as the expected value of untouched pixels. In bytes
// it is 51, 102, 204, which keeps it apart from the black of areas that no camera covers.
const Color sky{0.2f, 0.4f, 0.8f, 1.0f};

struct PictureTest : ::testing::Test
{
    SceneHarness h;
    // Points at a component that belongs to the scene in h; SetUp fills it in.
    Camera* camera = nullptr;
    static constexpr int width = 320;
    static constexpr int height = 240;

    void SetUp() override
    {
        // The last argument decides who wins: 0 keeps a video driver already chosen in the
        // environment, 1 forces the ES version. Both have to be set before the window opens and
        // the driver starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        h.engine.headless = false;
        WindowSettings settings;
        settings.width = width;
        settings.height = height;
        std::string error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to draw
        // without a window. TearDown still runs.
        ASSERT_TRUE(window().Open(settings, error)) << error;
        GameObject& cam = h.Create("Main Camera");
        cam.tag = "MainCamera";
        // Without rotation the camera looks along +z, so a shape at the origin is five units in
        // front of it.
        cam.transform().SetPosition({0, 0, -5});
        camera = &cam.AddComponent<Camera>();
        camera->clearColor = sky;
        GameObject& sun = h.Create("Sun");
        sun.transform().SetEulerAngles({40, 30, 0});
        sun.AddComponent<Light>();
    }
    void TearDown() override
    {
        window().Close();
        // The screen size is set through a static call and would outlive this fixture, so the
        // defaults are put back for tests that run later in the same process.
        Screen::SetSize(Screen::defaultWidth, Screen::defaultHeight);
    }
    Window& window() { return h.engine.Service<Window>(); }

    MeshRenderer& Shape(const char* mesh, const Vec3& position, std::shared_ptr<Material> material)
    {
        // The primitive's name also serves as the object's name, so several objects in one test
        // may share a name.
        GameObject& o = h.Create(mesh);
        o.transform().SetPosition(position);
        o.AddComponent<MeshFilter>().mesh = Mesh::Primitive(mesh);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(std::move(material));
        return r;
    }
    static std::shared_ptr<Material> Colored(const char* shader, Color c)
    {
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetColor(c);
        return m;
    }
    // Steps the engine by a fixed 1/60 second per frame and reads the result back. Tests that
    // count frames or look at the very first one pass their own number instead of the default 2.
    Picture Draw(int frames = 2)
    {
        Picture p;
        EXPECT_TRUE(window().RunFramesAndCapture(frames, 1.0 / 60.0, p));
        return p;
    }
};

::testing::AssertionResult Near(const Color& a, const Color& b, float tolerance = 2.5f / 255.0f)
{
    // Alpha is left out. The default tolerance allows each channel to be two byte steps off, which
    // covers rounding on the way through an 8-bit target.
    if (std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") is not (" << b.r << ", "
                                         << b.g << ", " << b.b << ")";
}

float Brightness(const Color& c)
{
    // A plain sum from 0 to 3 without weights for the eye, enough to compare surfaces with one
    // another.
    return c.r + c.g + c.b;
}

TEST_F(PictureTest, LitCubeOnTheSky)
{
    MeshRenderer& cube = Shape("cube", {0, 0, 0}, Colored("Diffuse", {0.9f, 0.1f, 0.1f}));
    // Turned about two axes so that several faces show, each at its own angle to the sun.
    cube.transform().SetEulerAngles({20, 35, 0});
    Picture p = Draw();
    ASSERT_EQ(p.width, width);
    ASSERT_EQ(p.height, height);
    EXPECT_NE(GraphicsDevice::Current()->versionString().find("OpenGL ES 3.0"), std::string::npos)
        << GraphicsDevice::Current()->versionString();

    // Picture rows count from the bottom, so a small y is low in the image.
    EXPECT_TRUE(Near(p.At(2, 2), sky)) << "bottom-left corner";
    EXPECT_TRUE(Near(p.At(width - 3, height - 3), sky)) << "top-right corner";
    Color centre = p.At(width / 2, height / 2);
    EXPECT_GT(centre.r, 0.3f);
    // The material's green is 0.1 / 0.9, or about 0.11, of its red. Light scales the channels, so
    // a ratio is tested here rather than exact values that would depend on the lighting.
    EXPECT_LT(centre.g, centre.r * 0.35f);
    EXPECT_LT(centre.b, centre.r * 0.35f);

    // Flat shading: the visible faces differ in brightness, and nothing else appears.
    std::set<uint32_t> colours;
    int cubePixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            Color c = p.At(x, y);
            if (!Near(c, sky))
            {
                ++cubePixels;
                // In the sky blue is well above red, and in the cube it is the other way round. A
                // pixel that is not sky and yet has more blue than red would belong to neither.
                EXPECT_GT(c.r, c.b) << "at " << x << ", " << y;
            }
            // Packs the three channels into one integer, 8 bits each, so that the set counts
            // distinct colours.
            colours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                           static_cast<uint32_t>(c.b * 255));
        }
    EXPECT_GE(colours.size(), 3u) << "sky plus at least two cube faces";
    // The picture has 76800 pixels, so the cube must cover more than 1920 and fewer than 38400 of
    // them. The wide range catches a wrong scale or projection without fixing the exact outline.
    EXPECT_GT(cubePixels, width * height / 40);
    EXPECT_LT(cubePixels, width * height / 2);
    EXPECT_EQ(h.scene().System<RenderSystem>().lastFrame().drawCalls, 1);
    EXPECT_TRUE(cube.isVisible());
}

TEST_F(PictureTest, OnlyFrontFacesAreDrawn)
{
    // Two quads side by side: the left one faces the camera, the right one is turned away.
    auto white = Colored("Unlit/Color", Color::White());
    Shape("quad", {-1, 0, 0}, white);
    MeshRenderer& away = Shape("quad", {1, 0, 0}, white);
    // Half a turn about y points the quad's front away from the camera while it stays in the same
    // place.
    away.transform().SetEulerAngles({0, 180, 0});
    Picture p = Draw();
    // WorldToScreenPoint counts y from the bottom as the picture does, so its result can be used
    // as a pixel position without flipping.
    Vec3 left = camera->WorldToScreenPoint({-1, 0, 0}), right = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(Near(p.At(static_cast<int>(left.x), static_cast<int>(left.y)), Color::White()));
    EXPECT_TRUE(Near(p.At(static_cast<int>(right.x), static_cast<int>(right.y)), sky));
    EXPECT_TRUE(away.isVisible()) << "culled faces still count as in view";
}

TEST_F(PictureTest, ShapesSharingAMaterialDrawInOneCall)
{
    auto grey = Colored("Diffuse", {0.6f, 0.6f, 0.6f});
    auto glow = Colored("Self-Illumin/Diffuse", {0.6f, 0.6f, 0.6f});
    camera->transform().SetPosition({0, 0, -30});
    // Builds a 10 by 10 grid with a spacing of 2: i = 0 lands at (-9, -9) and i = 99 at (9, 9).
    // The camera stands at z = -30 to take it in.
    for (int i = 0; i < 100; ++i)
        Shape("cube", {static_cast<float>(i % 10) * 2 - 9, static_cast<float>(i / 10) * 2 - 9, 0}, grey);
    Shape("sphere", {0, 0, -5}, grey);
    Shape("sphere", {3, 0, -5}, grey);
    // This cube and the next two stand at z = -20, in front of the grid and the spheres, so
    // nothing hides the pixels read from them later.
    MeshRenderer& lit = Shape("cube", {-3, 0, -20}, grey);
    MeshRenderer& glowing = Shape("cube", {3, 0, -20}, glow);
    // A material whose shader is missing still draws, lit like "Diffuse" (and batched with it).
    MeshRenderer& noShader = Shape("cube", {0, -3, -20}, std::make_shared<Material>());
    Picture p = Draw();
    const RenderStats& stats = h.scene().System<RenderSystem>().lastFrame();
    // Calls are grouped by mesh and look. The 100 grid cubes, the lit one and the one without a
    // shader make 102 in one call, although the last has a material object of its own; spheres and
    // the glowing cube need a call each.
    EXPECT_EQ(stats.drawCalls, 3) << "102 plain cubes, 2 grey spheres, 1 glowing cube";
    EXPECT_EQ(stats.objects, 105);
    Vec3 n = camera->WorldToScreenPoint(noShader.transform().position());
    EXPECT_FALSE(Near(p.At(static_cast<int>(n.x), static_cast<int>(n.y)), sky));

    // The switched-off look glows: brighter than the same colour lit by the sun alone.
    Vec3 a = camera->WorldToScreenPoint(lit.transform().position());
    Vec3 b = camera->WorldToScreenPoint(glowing.transform().position());
    // The margin is 0.3 on a scale that ends at 3, so a small rounding difference cannot pass for
    // glow.
    EXPECT_GT(Brightness(p.At(static_cast<int>(b.x), static_cast<int>(b.y))),
              Brightness(p.At(static_cast<int>(a.x), static_cast<int>(a.y))) + 0.3f);
}

// Copies the camera's picture through the palette effect, as the pixel-art cameras do.
class PrecisionEffect : public Component
{
public:
    std::shared_ptr<Material> effect = std::make_shared<Material>(Shader::Find("Hidden/cPrecision"));
    int calls = 0;
    void OnPostRender(RenderImage& source, RenderImage& destination) override
    {
        ++calls;
        // For the 320 x 240 window this gives a 40 x 30 image. The first blit shrinks the picture
        // into it and the second enlarges it through the effect, so each small pixel ends up as
        // one 8 x 8 block.
        RenderImage* low = RenderImage::GetTemporary(source.width() / 8, source.height() / 8);
        // Both images are sampled without blending. Linear filtering would mix neighbouring pixels
        // and soften the block edges that the test looks for.
        low->filterMode = FilterMode::Point;
        source.filterMode = FilterMode::Point;
        Graphics::Blit(source, *low);
        effect->SetFloat("_usePalette", 0);
        effect->SetFloat("_Colors", 2);
        Graphics::Blit(*low, destination, effect.get());
        // Given back after its last use, once for each GetTemporary. Without this each frame would
        // take another image and the temporary count would grow.
        RenderImage::ReleaseTemporary(low);
    }
};

class DoesNothingAfterRender : public Component
{
};

TEST_F(PictureTest, ImageEffectsReachTheScreen)
{
    Shape("sphere", {0, 0, 0}, Colored("Diffuse", {0.9f, 0.6f, 0.3f}));
    // A component without an image effect comes before the real one, so the picture has to get
    // past it unharmed.
    camera->gameObject().AddComponent<DoesNothingAfterRender>();
    auto& effect = camera->gameObject().AddComponent<PrecisionEffect>();
    Picture p = Draw(3);
    EXPECT_EQ(effect.calls, 3) << "once per drawn frame";
    int changes = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            Color c = p.At(x, y);
            for (float v : {c.r, c.g, c.b})
                ASSERT_TRUE(v < 0.01f || v > 0.99f) << "two levels per channel at " << x << ", " << y;
            // Column 0 has no left neighbour. Elsewhere a change of colour is allowed only where a
            // block begins, at x = 8, 16, 24 and so on.
            if (x > 0 && !(c == p.At(x - 1, y)))
            {
                ++changes;
                EXPECT_EQ(x % 8, 0) << "point-sampled 8 x 8 blocks";
            }
        }
    EXPECT_GT(changes, 0) << "the sphere shows";
    EXPECT_LE(RenderImage::temporaryCount(), 3) << "temporaries are reused frame to frame";
}

TEST_F(PictureTest, ACameraWhoseComponentsHaveNoImageEffectKeepsNoOffScreenImage)
{
    Shape("sphere", {0, 0, 0}, Colored("Diffuse", {0.9f, 0.6f, 0.3f}));
    camera->gameObject().AddComponent<DoesNothingAfterRender>();
    // The pool is static and may still hold images from earlier drawing; emptied first, it lets
    // the zero below speak for this one frame.
    RenderImage::ClearTemporaryPool();
    Picture p = Draw(1);
    Vec3 s = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_FALSE(Near(p.At(static_cast<int>(s.x), static_cast<int>(s.y)), sky)) << "the first frame still shows";
    // The first frame finds out that the component has no image effect; the window-sized image it
    // drew into for that is freed then, not kept for frames as a pooled one would be.
    EXPECT_EQ(RenderImage::temporaryCount(), 0);
    EXPECT_EQ(GraphicsDevice::Current()->textureMemory().targets, 0u);
}

TEST_F(PictureTest, LaserBeamAndGroundMarker)
{
    camera->transform().SetPosition({0, 10, -10});
    // From (0, 10, -10), pitched down 45 degrees, the view centre falls exactly on the origin,
    // where the projected circle lies.
    camera->transform().SetEulerAngles({45, 0, 0});
    GameObject& ground = h.Create("Ground");
    ground.AddComponent<MeshFilter>().mesh = Mesh::Primitive("plane");
    // The plane primitive is 10 units wide, so this ground covers 40 by 40.
    ground.transform().SetLocalScale({4, 1, 4});
    ground.AddComponent<MeshRenderer>().SetSharedMaterial(Colored("Unlit/Color", {0.5f, 0.5f, 0.5f}));

    GameObject& marker = h.Create("Sight range");
    marker.transform().SetPosition({0, 5, 0});
    // Pitched by 90 degrees the projector looks straight down, so its orthographic size of 2
    // becomes a circle of radius 2 around the origin.
    marker.transform().SetEulerAngles({90, 0, 0});
    Projector& projector = marker.AddComponent<Projector>();
    projector.orthographicSize = 2.0f;
    projector.material = Colored("Diffuse", {0, 0, 1, 1});

    GameObject& gun = h.Create("Gun");
    LineRenderer& beam = gun.AddComponent<LineRenderer>();
    beam.startColor = beam.endColor = Color::Red();
    beam.startWidth = beam.endWidth = 0.3f;
    beam.SetPositions({{-6, 0.5f, -4}, {6, 0.5f, -4}});

    Picture p = Draw();
    // Takes p by reference, so after the second Draw the same lambda reads the new picture.
    auto at = [&](const Vec3& world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        return p.At(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    Color beamPixel = at({0, 0.5f, -4});
    EXPECT_GT(beamPixel.r, 0.9f);
    EXPECT_LT(beamPixel.g, 0.1f);
    // Seen from the camera, the beam's centre line covers the ground at about z = -3.7. The point
    // at z = -3 is therefore close to the beam but clear of its 0.3 width.
    EXPECT_TRUE(Near(at({0, 0, -3}), {0.5f, 0.5f, 0.5f}, 0.02f)) << "plain ground next to the beam";
    // The circle's rim is opaque blue, its middle a lighter tint over the ground.
    Color rim = at({1.85f, 0, 0});
    EXPECT_GT(rim.b, 0.75f);
    EXPECT_LT(rim.r, 0.25f);
    Color middle = at({0, 0, 0});
    EXPECT_GT(middle.b, middle.r + 0.05f);
    EXPECT_TRUE(Near(at({3, 0, 0}), {0.5f, 0.5f, 0.5f}, 0.02f)) << "outside the projected circle";

    beam.startColor = beam.endColor = Color::Clear();
    p = Draw(1);
    EXPECT_TRUE(Near(at({0, 0.5f, -4}), {0.5f, 0.5f, 0.5f}, 0.02f)) << "a transparent beam is invisible";
}

TEST_F(PictureTest, CameraDrawsIntoARenderImageOthersShow)
{
    // A security-monitor set-up: one camera draws a green cube into an image; the main camera
    // looks at a quad showing that image.
    auto monitor = std::make_shared<RenderImage>(64, 64);
    GameObject& remote = h.Create("Remote camera");
    // Set 100 units to the side, the remote scene is out of the main camera's view. Green in the
    // middle of the window can then only have come through the image on the quad.
    remote.transform().SetPosition({100, 0, -3});
    Camera& remoteCamera = remote.AddComponent<Camera>();
    remoteCamera.targetTexture = monitor;
    remoteCamera.clearColor = {1, 0, 1, 1};
    remoteCamera.depth = -1; // draws before the main camera, which then shows this frame's picture
    Shape("cube", {100, 0, 0}, Colored("Unlit/Color", {0, 1, 0}));
    // White leaves the texture's colours as they are when the two are multiplied.
    auto screenMaterial = Colored("Unlit/Color", Color::White());
    screenMaterial->SetTexture("_MainTex", monitor);
    MeshRenderer& quad = Shape("quad", {0, 0, 0}, screenMaterial);
    quad.transform().SetLocalScale({4, 4, 1});
    EXPECT_EQ(remoteCamera.pixelWidth(), 64) << "measured against its image, not the screen";

    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(width / 2, height / 2), {0, 1, 0})) << "the cube in the middle of the image";
    // Scaled to 4, the quad runs from -2 to 2, so (1.9, 1.9) is close to its corner. There the
    // image shows the remote camera's magenta background, not the cube.
    Vec3 edge = camera->WorldToScreenPoint({1.9f, 1.9f, 0});
    EXPECT_TRUE(Near(p.At(static_cast<int>(edge.x), static_cast<int>(edge.y)), {1, 0, 1})) << "its sky";
    EXPECT_TRUE(Near(p.At(3, 3), sky));
}

TEST_F(PictureTest, ViewportsDepthOrderAndScreenshotFiles)
{
    // The rectangle is x, y, width and height as fractions from the bottom left. This one covers
    // pixels 0 to 160 across and 120 to 240 up; the overlay covers 80 to 240 and 60 to 180. The
    // point (310, 10) is in neither and stays black.
    camera->rect = {0, 0.5f, 0.5f, 0.5f}; // top-left quarter
    GameObject& second = h.Create("Overlay");
    Camera& overlay = second.AddComponent<Camera>();
    overlay.rect = {0.25f, 0.25f, 0.5f, 0.5f}; // over the middle, drawn later
    overlay.depth = 1;
    overlay.clearColor = {1, 1, 0, 1};
    Picture p = Draw();
    EXPECT_TRUE(Near(p.At(10, height - 10), sky));
    EXPECT_TRUE(Near(p.At(width / 2, height / 2), {1, 1, 0})) << "the deeper camera draws over";
    EXPECT_TRUE(Near(p.At(width - 10, 10), Color::Black())) << "no camera covers the bottom right";

    std::string file = ::testing::TempDir() + "/render_shot.png";
    std::string error;
    ASSERT_TRUE(p.WritePng(file, error)) << error;
    int w = 0, hgt = 0, n = 0;
    // Asking for four channels fixes the pixel size at 4 bytes whatever the file holds, and the
    // offsets below rely on that.
    stbi_uc* png = stbi_load(file.c_str(), &w, &hgt, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(hgt, height);
    // Files start with the top row: the sky quarter is top-left in the file too.
    EXPECT_NEAR(png[(10 * width + 10) * 4 + 2], 204, 3);
    EXPECT_NEAR(png[((height - 10) * width + width - 10) * 4], 0, 3);
    stbi_image_free(png);
}

// A post on a floor, the sun low in the west (-x): the floor east of the post is in its shadow,
// the floor west of it (towards the sun) is not; with shadows off in the level, neither is.
struct ShadowPictureTest : PictureTest
{
    // Brightness of three floor points, filled in by Measure and compared by the tests.
    float east = 0.0f, west = 0.0f, open = 0.0f;
    void Measure()
    {
        // The yaw of 90 degrees makes the light travel towards +x while it drops at 40 degrees.
        // The post is 2 high, so its shadow stretches 2 / tan(40), about 2.4 units, past it.
        h.Find("Sun").transform().SetEulerAngles({40, 90, 0});
        camera->transform().SetPosition({0, 9, -9});
        camera->transform().SetEulerAngles({45, 0, 0});
        // A box 0.2 thick centred at y = -0.1 has its top exactly at y = 0, the height at which
        // the points are measured and on which the post stands.
        MeshRenderer& floor = Shape("cube", {0, -0.1f, 0}, Colored("Diffuse", {0.7f, 0.7f, 0.7f}));
        floor.transform().SetLocalScale({30, 0.2f, 30});
        MeshRenderer& post = Shape("cube", {0, 1, 0}, Colored("Diffuse", {0.8f, 0.3f, 0.2f}));
        post.transform().SetLocalScale({1, 2, 1});
        Picture p = Draw();
        auto at = [&](const Vec3& w) {
            Vec3 s = camera->WorldToScreenPoint(w);
            return Brightness(p.At(static_cast<int>(s.x), static_cast<int>(s.y)));
        };
        // The post ends at x = 0.5 and its shadow at about 2.9, so 1.4 is well inside. The western
        // point mirrors it, and the open one lies four units towards the camera, out of the
        // shadow's path.
        east = at({1.4f, 0, 0});
        west = at({-1.4f, 0, 0});
        open = at({0, 0, -4});
    }
};

TEST_F(ShadowPictureTest, ShadowFallsOnTheFloorAwayFromTheSunOnly)
{
    Measure();
    // The shadowed floor is compared with open floor of the same material in the same picture, so
    // the test does not depend on exact light levels.
    EXPECT_LT(east, open * 0.75f) << "the floor beside the post, away from the sun, is in shadow";
    EXPECT_NEAR(west, open, 0.05f) << "the floor on the sun's side is lit as the open floor";
    EXPECT_GT(h.scene().System<RenderSystem>().lastFrame().shadowDrawCalls, 0);
}

TEST_F(ShadowPictureTest, LevelWithoutShadowsLightsBothSides)
{
    // Has to come before Measure, which draws the picture.
    h.scene().System<LevelInfo>().settings.render.shadows = false;
    Measure();
    EXPECT_NEAR(east, open, 0.05f);
    EXPECT_NEAR(west, open, 0.05f);
    EXPECT_EQ(h.scene().System<RenderSystem>().lastFrame().shadowDrawCalls, 0);
}
} // namespace
} // namespace ft
