#include "engine/app/Engine.h"

#include "engine/app/FrameProfile.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace ft
{
Engine::Engine() = default;

Engine::~Engine()
{
    if (activeScene)
        for (EngineService* s : orderedServices)
            s->SceneUnloading(*activeScene);
    activeScene.reset();
    orderedServices.clear();
    services.clear();
}

Scene& Engine::NewScene(std::string name) { return SetScene(std::make_unique<Scene>(*this, std::move(name))); }

Scene& Engine::SetScene(std::unique_ptr<Scene> scene)
{
    if (activeScene)
        for (EngineService* s : orderedServices)
            s->SceneUnloading(*activeScene);
    activeScene.reset();
    activeScene = std::move(scene);
    onSceneLoaded.Raise(*activeScene);
    return *activeScene;
}

void Engine::Quit(int code)
{
    quitRequested = true;
    exitCode = code;
}

void Engine::SetApplicationPaused(bool paused)
{
    if (activeScene)
        activeScene->ApplicationPause(paused);
}

void Engine::AddService(std::type_index type, std::unique_ptr<EngineService> service)
{
    EngineService* raw = service.get();
    services[type] = std::move(service);
    orderedServices.push_back(raw);
    std::stable_sort(orderedServices.begin(), orderedServices.end(),
                     [](EngineService* a, EngineService* b) { return a->Order() < b->Order(); });
}

// Engine services first, then the scene's systems; each list in its own Order().
template <typename Fn> void Engine::EachHook(Fn fn)
{
    if (profile)
    {
        EachHookProfiled(fn);
        return;
    }
    for (size_t i = 0; i < orderedServices.size(); ++i)
        fn(*orderedServices[i]);
    if (activeScene)
    {
        const auto& systems = activeScene->Systems();
        for (size_t i = 0; i < systems.size(); ++i)
            fn(*systems[i]);
    }
}

template <typename Fn> void Engine::EachHookProfiled(Fn fn)
{
    for (size_t i = 0; i < orderedServices.size(); ++i)
    {
        profile->EnterHook(*orderedServices[i]);
        fn(*orderedServices[i]);
    }
    if (activeScene)
    {
        const auto& systems = activeScene->Systems();
        for (size_t i = 0; i < systems.size(); ++i)
        {
            profile->EnterHook(*systems[i]);
            fn(*systems[i]);
        }
    }
}

void Engine::ProfileEnter(const char* system)
{
    if (profile)
        profile->Enter(profile->System(system));
}

// The frame, in one place:
//  1. latch the clocks (unscaled dt clamped; scaled dt = unscaled dt x time scale)
//  2. begin-frame hooks (input polling); starts of components before their first frame
//  3. fixed steps while the accumulator allows (none at time scale 0), each: OnFixedUpdate,
//     physics step with its contact and trigger callbacks, routines waiting for a fixed step
//  4. OnUpdate; after-update hooks (navigation agents); routines and delayed invocations due
//  5. OnLateUpdate; drawing with the image-effect stage; the GUI pass
//  6. delayed destruction, end-of-frame hooks (present), then a requested level reload
void Engine::Frame(double unscaledDt)
{
    if (!activeScene)
        NewScene();
    Time& t = time;
    double udt = std::clamp(unscaledDt, 0.0, static_cast<double>(t.maximumDeltaTime));
    double dt = udt * std::max(0.0f, t.timeScale);
    t.unscaledDeltaTime = static_cast<float>(udt);
    t.unscaledDeltaTimeExact = udt;
    t.deltaTime = static_cast<float>(dt);
    t.unscaledTime += udt;
    t.time += dt;
    ++t.frameCount;
    if (profile)
        profile->BeginFrame();

    EachHook([](FrameHooks& h) { h.BeginFrame(); });
    ProfileEnter("starts");
    activeScene->RunStarts();

    fixedAccumulator += dt;
    const double fixedDt = std::max(1e-4f, t.fixedDeltaTime);
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(t.maximumDeltaTime / fixedDt - 1e-9)));
    int steps = 0;
    // A tiny tolerance so that frames of exactly 1/50 s at a 0.02 s step do not drift by rounding.
    while (fixedAccumulator + 1e-9 >= fixedDt && steps < maxSteps && dt > 0.0)
    {
        fixedAccumulator -= fixedDt;
        ++steps;
        t.inFixedTimeStep = true;
        t.fixedTime += fixedDt;
        ++t.fixedStepCount;
        const auto fdt = static_cast<float>(fixedDt);
        activeScene->FixedUpdate(fdt);
        EachHook([fdt](FrameHooks& h) { h.FixedStep(fdt); });
        ProfileEnter("routines");
        activeScene->scheduler().ResumeFixedStep();
        t.inFixedTimeStep = false;
    }
    if (steps == maxSteps)
        fixedAccumulator = std::min(fixedAccumulator, fixedDt);

    const auto fdt = static_cast<float>(dt);
    activeScene->Update(fdt);
    EachHook([fdt](FrameHooks& h) { h.AfterUpdate(fdt); });
    ProfileEnter("routines");
    activeScene->scheduler().ResumeFrame();

    activeScene->LateUpdate(fdt);
    EachHook([fdt](FrameHooks& h) { h.AfterLateUpdate(fdt); });
    EachHook([](FrameHooks& h) { h.Render(); });
    EachHook([](FrameHooks& h) { h.BeforeGui(); });
    activeScene->Gui();
    EachHook([](FrameHooks& h) { h.AfterGui(); });

    ProfileEnter("other");
    activeScene->FlushDestroyed();
    EachHook([](FrameHooks& h) { h.EndFrame(); });
    if (reloadRequested)
    {
        ProfileEnter("reload");
        DoReload();
    }
    if (profile)
        profile->EndFrame();
}

void Engine::DoReload()
{
    reloadRequested = false;
    if (!sceneFactory)
    {
        Log::Error("Engine: a level reload was requested, but the scene was not loaded from a level");
        return;
    }
    std::string level = activeScene ? activeScene->levelFile : std::string();
    if (activeScene)
        for (EngineService* s : orderedServices)
            s->SceneUnloading(*activeScene);
    // The old scene goes before the new one is built, so nothing of it survives into the copy.
    activeScene.reset();
    fixedAccumulator = 0.0;
    std::unique_ptr<Scene> fresh = sceneFactory(*this);
    if (!fresh)
    {
        Log::Error("Engine: reloading '" + level + "' failed");
        Quit(1);
        fresh = std::make_unique<Scene>(*this, "Empty");
    }
    activeScene = std::move(fresh);
    Log::Info("Reloaded level " + (activeScene->levelFile.empty() ? level : activeScene->levelFile));
    onSceneLoaded.Raise(*activeScene);
}

void Engine::RunHeadless(double seconds, double frameDt)
{
    double elapsed = 0.0;
    while (elapsed + 1e-9 < seconds && !quitRequested)
    {
        Frame(frameDt);
        elapsed += frameDt;
    }
}
} // namespace ft
