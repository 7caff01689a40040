// What drawing the demo costs at a phone's 2400 x 1080 (offscreen GL ES 3, 4x multisampling when
// the context has it): draw calls and triangles per frame (the sun's depth map included),
// texture memory, and milliseconds per frame, for the start view and for a view across the
// whole base. The milliseconds are software rendering on this machine: compare builds with
// them, not phones. Phone budget: 150 draw calls, 150,000 triangles, 32 MB of textures.
//   build/bench/render_demo [frames, default 60] [picture prefix: writes PREFIX_start.png, PREFIX_base.png]
#include "app/RegisterAll.h"
#include "engine/app/Ads.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gui/Gui.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <GLES3/gl3.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace ft;

void Measure(Engine& engine, const char* view, int frames, const std::string& picture)
{
    for (int i = 0; i < 10; ++i) // warm-up: uploads and shader compiles
        engine.Frame(1.0 / 60.0);
    glFinish();
    double total = 0.0;
    for (int i = 0; i < frames; ++i)
    {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0 / 60.0);
        glFinish(); // the drawing itself, not just handing it over
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const RenderStats& s = engine.scene().System<RenderSystem>().lastFrame();
    const GraphicsDevice::TextureMemory memory = GraphicsDevice::Current()->textureMemory();
    const size_t gui = engine.Service<Gui>().textureBytes();
    auto mb = [](size_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); };
    // texture_mb is all the texture memory the game holds (not the window's own buffers); the
    // rest of the line splits it: pictures (with mip chains), off-screen render images (with
    // their depth), the sun's depth map, and the GUI pass's font atlas and canvas pictures.
    std::printf("render draw_calls=%d triangles=%d texture_mb=%.1f ms_per_frame=%.2f  (%s; shadow map %d calls, "
                "%d triangles; picture_mb=%.1f target_mb=%.1f shadow_map_mb=%.1f gui_mb=%.1f)\n",
                s.drawCalls + s.shadowDrawCalls, s.triangles + s.shadowTriangles, mb(memory.total() + gui),
                total / frames, view, s.shadowDrawCalls, s.shadowTriangles, mb(memory.pictures), mb(memory.targets),
                mb(memory.shadowMap), mb(gui));
    if (!picture.empty())
    {
        Window& window = engine.Service<Window>();
        window.CaptureNextFrame();
        engine.Frame(1.0 / 60.0);
        std::string error;
        if (!window.hasCapture() || !window.capture().WritePng(picture, error))
            std::fprintf(stderr, "render_demo: no picture %s %s\n", picture.c_str(), error.c_str());
    }
}
} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const std::string prefix = argc > 2 ? argv[2] : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    RegisterAllTypes();
    Random::InitState(1);
    Log::SetConsole(false);
    Engine engine;
    engine.headless = false;
    Window& window = engine.Service<Window>();
    window.pacing = false;
    WindowSettings settings;
    settings.width = 2400;
    settings.height = 1080;
    settings.msaaSamples = 4;
    std::string error;
    if (!window.Open(settings, error))
    {
        settings.msaaSamples = 0;
        if (!window.Open(settings, error))
        {
            std::fprintf(stderr, "render_demo: %s\n", error.c_str());
            return 1;
        }
    }
    std::vector<LoadProblem> problems;
    if (!LevelLoader::Load(engine, "levels/demo.json", problems))
    {
        for (const LoadProblem& p : problems)
            std::fprintf(stderr, "%s\n", p.ToString().c_str());
        return 1;
    }
    // The game as played, not the advertisement that opens it.
    engine.Frame(1.0 / 60.0);
    if (engine.Service<HouseAds>().showing())
        engine.Service<HouseAds>().Close();
    std::printf("render_demo: %dx%d, %dx multisampling, %s, %d frames a view\n", Screen::width(), Screen::height(),
                settings.msaaSamples, GraphicsDevice::Current()->rendererString().c_str(), frames);
    Measure(engine, "start view", frames, prefix.empty() ? "" : prefix + "_start.png");

    // Across the base: from high above the south edge, looking north over every building.
    Camera* player = Camera::Main(engine.scene());
    if (player)
        player->SetEnabled(false);
    GameObject& overview = engine.scene().CreateObject("Overview");
    overview.transform().SetPosition({0, 32, -78});
    overview.transform().SetEulerAngles({22, 0, 0});
    Camera& camera = overview.AddComponent<Camera>();
    if (player)
    {
        camera.clearColor = player->clearColor;
        camera.farClipPlane = player->farClipPlane;
    }
    Measure(engine, "across the base", frames, prefix.empty() ? "" : prefix + "_base.png");

    // With pictures asked for: a guard at 10 m, seen from where it looks, so its face shows.
    if (GameObject* guard = prefix.empty() ? nullptr : engine.scene().Find("Guard1"))
    {
        const Transform& g = guard->transform();
        overview.transform().SetPosition(g.position() + g.forward() * 10.0f + Vec3(0, 1.8f, 0));
        overview.transform().SetForward(g.position() + Vec3(0, 1.6f, 0) - overview.transform().position());
        window.CaptureNextFrame();
        engine.Frame(1.0 / 60.0);
        if (!window.hasCapture() || !window.capture().WritePng(prefix + "_guard.png", error))
            std::fprintf(stderr, "render_demo: no guard picture %s\n", error.c_str());
    }
    return 0;
}
