#pragma once
// What engine subsystems hook into the frame loop. Scene systems (physics world, navigation,
// rendering of one scene) live and die with their scene; engine services (input, window, audio
// device) outlive level reloads. See Engine::Frame for the order these are called in.

namespace ft
{
class Scene;
class Engine;

class FrameHooks
{
public:
    virtual ~FrameHooks() = default;
    /// Lower runs first within each hook.
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) { (void)dt; }
    virtual void AfterUpdate(float dt) { (void)dt; }
    virtual void AfterLateUpdate(float dt) { (void)dt; }
    virtual void Render() {}
    virtual void BeforeGui() {}
    virtual void AfterGui() {}
    virtual void EndFrame() {}
    /// A level reload or quit: the current scene is about to go.
    virtual void SceneUnloading(Scene&) {}
};

/// One per scene and class, created on first use by Scene::System<S>().
class SceneSystem : public FrameHooks
{
public:
    explicit SceneSystem(Scene& scene) : owner(scene) {}
    Scene& scene() const { return owner; }

private:
    Scene& owner;
};

/// One per engine and class, created on first use by Engine::Service<S>().
class EngineService : public FrameHooks
{
public:
    explicit EngineService(Engine& engine) : owner(engine) {}
    Engine& engine() const { return owner; }

private:
    Engine& owner;
};
} // namespace ft
