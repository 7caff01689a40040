#pragma once
// The engine: clocks, the active scene, engine services, and the one frame loop.
#include "engine/scene/Callback.h"
#include "engine/scene/FrameHooks.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ft
{
class FrameProfile;

class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time time;
    /// No window, no GL, no sound device: the headless driver and the tests.
    bool headless = true;

    bool HasScene() const { return activeScene != nullptr; }
    Scene& scene() const { return *activeScene; }
    /// Replaces the active scene with an empty one.
    Scene& NewScene(std::string name = "Scene");
    /// Replaces the active scene with one built elsewhere (the level loader).
    Scene& SetScene(std::unique_ptr<Scene> scene);

    /// How to build a fresh copy of the active level; set by whoever loaded it.
    std::function<std::unique_ptr<Scene>(Engine&)> sceneFactory;
    /// A fresh copy of the active level replaces it at the end of this frame.
    void RequestReload() { reloadRequested = true; }
    bool ReloadPending() const { return reloadRequested; }
    /// Raised after a scene has become active (start-up and every reload).
    CallbackList<Scene&> onSceneLoaded;

    void Quit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested; }
    int ExitCode() const { return exitCode; }

    /// Raises the application paused/resumed hook on every component.
    void SetApplicationPaused(bool paused);

    /// One whole frame; `unscaledDt` is the wall-clock (or fixed headless) length of the frame.
    void Frame(double unscaledDt);
    /// Frames of 1/60 s until `seconds` of unscaled time have passed or a quit is requested.
    void RunHeadless(double seconds, double frameDt = 1.0 / 60.0);

    /// Set (by a benchmark) to split each frame's time by system; none: the loop times nothing.
    FrameProfile* profile = nullptr;

    template <typename S> S& Service()
    {
        auto it = services.find(std::type_index(typeid(S)));
        if (it != services.end())
            return static_cast<S&>(*it->second);
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        AddService(std::type_index(typeid(S)), std::move(created));
        return ref;
    }
    template <typename S> S* FindService() const
    {
        auto it = services.find(std::type_index(typeid(S)));
        return it == services.end() ? nullptr : static_cast<S*>(it->second.get());
    }

private:
    void AddService(std::type_index type, std::unique_ptr<EngineService> service);
    template <typename Fn> void EachHook(Fn fn);
    template <typename Fn> void EachHookProfiled(Fn fn);
    void ProfileEnter(const char* system);
    void DoReload();

    std::unique_ptr<Scene> activeScene;
    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services;
    std::vector<EngineService*> orderedServices;
    double fixedAccumulator = 0.0;
    bool reloadRequested = false;
    bool quitRequested = false;
    int exitCode = 0;
};
} // namespace ft
