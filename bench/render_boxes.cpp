// Milliseconds per drawn frame of 2,000 boxes at 1280 x 720 (offscreen GL ES 3.0), with the
// draw calls the renderer needed. Three scenes: one shared material; every box with its own
// material instance (a colour each); and every box turning each frame.
//   build/bench/render_boxes [frames]
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using namespace ft;

// The grid in Run has 50 columns, so this count gives 40 full rows. A larger count adds rows
// farther from the camera.
constexpr int boxCount = 2000;

struct Result
{
    double meanMs, medianMs, worstMs;
    RenderStats stats;
    int visible;
};

// Turns its object 90 degrees a second about the vertical axis, which is 1.5 degrees in a frame of
// 1/60 s. This makes every box's transform change between frames.
class Turner : public Component
{
public:
    void OnUpdate(float dt) override { transform().Rotate({0, 90.0f * dt, 0}); }
};

// Builds one scene, warms it up, then times the frames one by one. It needs frames to be at least
// 1, because the mean divides by the sample count and the median and worst index into the samples;
// main clamps the argument for this.
Result Run(Engine& engine, Window& window, int frames, bool ownMaterials, bool turning)
{
    Scene& scene = engine.NewScene("Boxes");
    GameObject& cam = scene.CreateObject("Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 30, -70});
    cam.transform().SetEulerAngles({25, 0, 0});
    cam.AddComponent<Camera>();
    GameObject& sun = scene.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, -30, 0});
    sun.AddComponent<Light>();

    auto shared = std::make_shared<Material>(Shader::Find("Diffuse"));
    shared->SetColor({0.7f, 0.5f, 0.3f});
    std::shared_ptr<Mesh> cube = Mesh::Primitive("cube");
    // A 50 x 40 grid of boxes in front of the camera, all in view.
    for (int i = 0; i < boxCount; ++i)
    {
        GameObject& o = scene.CreateObject("Box");
        // The integer division i / 50 picks the row and i % 50 the column. Box 123 is in column 23
        // of row 2, so x = 23 * 2 - 49 = -3 and z = 4.
        o.transform().SetPosition({static_cast<float>(i % 50) * 2.0f - 49.0f, 0.0f, static_cast<float>(i / 50) * 2.0f});
        o.transform().SetEulerAngles({0, static_cast<float>(i * 7 % 90), 0});
        o.AddComponent<MeshFilter>().mesh = cube;
        auto& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(shared);
        if (ownMaterials)
            r.material()->SetColor({static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 11) / 11.0f, 0.5f});
        if (turning)
            o.AddComponent<Turner>();
    }
    for (int i = 0; i < 30; ++i) // warm-up: shader compiles, uploads, the driver's code generation
        engine.Frame(1.0 / 60.0);
    // Waits for the warm-up drawing to end, or the first timed frame would pay for it.
    glFinish();
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i)
    {
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        glFinish(); // count the drawing itself, not just handing it to the driver
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    // With an even number of samples the median is the upper of the two middle ones: for 200
    // frames, index 100.
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    // The draw statistics describe the last frame alone, while the times cover all the timed
    // frames.
    const RenderSystem& rs = scene.System<RenderSystem>();
    (void)window;
    return {sum / static_cast<double>(ms.size()), sorted[sorted.size() / 2], sorted.back(), rs.lastFrame(),
            rs.visibleCount()};
}
} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is not a number, so such an argument, like a negative one,
    // becomes 1 frame.
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // The final 0 keeps a value already set in the environment. This has to run before the window
    // opens, as SDL reads the variable when it starts its video.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ft::Log::SetConsole(false);
    ft::Engine engine;
    engine.headless = false;
    ft::Window& window = engine.Service<ft::Window>();
    window.pacing = false;
    std::string error;
    if (!window.Open({}, error))
    {
        std::fprintf(stderr, "render_boxes: %s\n", error.c_str());
        return 1;
    }
    std::printf("render_boxes: %d boxes, %dx%d, %s, %d frames each\n", boxCount, ft::Screen::width(),
                ft::Screen::height(), ft::GraphicsDevice::Current()->rendererString().c_str(), frames);
    struct Scenario
    {
        const char* name;
        // Each later scenario switches on just one of these flags, so its difference from the
        // first shows the cost of that one change.
        bool own, turning;
    } const scenarios[] = {
        {"shared material", false, false},
        {"own material per box", true, false},
        {"shared, every box turning", false, true},
    };
    for (const Scenario& s : scenarios)
    {
        Result r = Run(engine, window, frames, s.own, s.turning);
        std::printf("  %-26s %7.2f ms/frame (median %.2f, worst %.2f)  draw calls %d  triangles %d  visible %d\n",
                    s.name, r.meanMs, r.medianMs, r.worstMs, r.stats.drawCalls, r.stats.triangles, r.visible);
    }
    return 0;
}
