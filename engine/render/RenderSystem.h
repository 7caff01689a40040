#pragma once
// Drawing one scene, once per frame after the late updates: for every enabled camera in depth
// order it finds the renderers inside its view volume (which is what Renderer::isVisible()
// reports, headless too), draws them when there is a GPU device (opaque meshes batched by
// shader, mesh and texture into instanced draws, then projectors, then blended things back to
// front), and runs the image effects of components on the camera's object.
#include "engine/math/Math.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/scene/FrameHooks.h"

#include <vector>

namespace ft {
class Camera;
class Renderer;
class Light;
class Projector;
class RenderSettings;
class Material;
class Mesh;
struct RenderImage;

/// One mesh to draw this frame.
struct MeshDraw
{
    const Mesh* mesh;
    const Material* material;
    Mat4 model;
    Bounds bounds;
    int layer;
};

/// Geometry built for one camera (line ribbons).
struct StreamDraw
{
    std::vector<StreamVertex> vertices;
    std::vector<uint32_t> indices;
    const Material* material = nullptr;
    Vec3 center{0.0f};
};

/// What the visible renderers submit for one camera.
class RenderQueue
{
public:
    std::vector<MeshDraw> meshes;
    std::vector<StreamDraw> streams;
    void Clear()
    {
        meshes.clear();
        streams.clear();
    }
};

/// Sun, ambient light and fog in effect for a camera.
struct Environment
{
    Vec3 toSun{0, 1, 0};
    Vec3 sunColor{1.0f};
    Vec3 ambient{0.4f};
    /// Ambient light on surfaces facing down (hemisphere ambient).
    Vec3 ambientGround{0.4f};
    /// Draw the sky gradient from fogColor at the horizon to skyTop.
    bool sky = false;
    Vec3 skyTop{0.3f, 0.5f, 0.85f};
    bool fog = true;
    Vec3 fogColor{0.5f};
    float fogStart = 60.0f;
    float fogEnd = 350.0f;
};

/// The sun's depth map as the lit shaders read it for one camera.
struct ShadowView
{
    bool on = false;
    /// World to depth-map coordinates (0..1 on every axis).
    Mat4 worldToMap{1.0f};
    /// The volume drawn into the map (its casters).
    Mat4 viewProjection{1.0f};
    /// One texel, in map units.
    float texel = 0.0f;
    /// How far receivers are pushed along their normal before the test, metres.
    float normalOffset = 0.0f;
    /// Camera distance at which shadows start fading out.
    float fadeStart = 0.0f;
};

class RenderSystem : public SceneSystem
{
public:
    explicit RenderSystem(Scene& scene);

    // Components register while enabled.
    void Add(Camera& c) { AddUnique(cameraList, &c); }
    void Remove(Camera& c) { RemoveFrom(cameraList, &c); }
    void Add(Renderer& r) { AddUnique(rendererList, &r); }
    void Remove(Renderer& r) { RemoveFrom(rendererList, &r); }
    void Add(Light& l) { AddUnique(lightList, &l); }
    void Remove(Light& l) { RemoveFrom(lightList, &l); }
    void Add(Projector& p) { AddUnique(projectorList, &p); }
    void Remove(Projector& p) { RemoveFrom(projectorList, &p); }
    void Add(RenderSettings& s) { AddUnique(settingsList, &s); }
    void Remove(RenderSettings& s) { RemoveFrom(settingsList, &s); }
    const std::vector<Camera*>& cameras() const { return cameraList; }
    const std::vector<Renderer*>& renderers() const { return rendererList; }

    /// The sun, ambient light and fog a camera draws with.
    Environment EnvironmentFor(const Camera& camera) const;

    void Render() override;

    /// The depth map volume fitted around the part of the camera's view that gets shadows:
    /// a sphere around that slice of the view, so the map keeps its size as the view turns,
    /// moved in whole texels, so shadow edges do not crawl as the camera moves.
    static ShadowView FitShadow(const Camera& camera, const Vec3& toSun, float distance, int mapSize);

    /// Cost of the last drawn frame (zero headless): the cameras' passes, and apart from them
    /// the sun's depth map.
    const RenderStats& lastFrame() const { return frameStats; }
    /// Renderers seen by some camera in the last frame.
    int visibleCount() const { return visibleRenderers; }

private:
    template <typename T> static void AddUnique(std::vector<T*>& list, T* item)
    {
        for (T* e : list)
            if (e == item)
                return;
        list.push_back(item);
    }
    template <typename T> static void RemoveFrom(std::vector<T*>& list, T* item) { std::erase(list, item); }

    void RenderCamera(Camera& camera, const std::vector<Renderer*>& visible, GraphicsDevice* device);
    void DrawScene(Camera& camera, const std::vector<Renderer*>& visible, GraphicsDevice& device, RenderImage* target,
                   const Rect* viewport);
    void DrawShadowMap(GraphicsDevice& device, const Camera& camera, const Environment& env);
    void DrawSky(GraphicsDevice& device, const Camera& camera, const Environment& env);
    void DrawOpaque(GraphicsDevice& device, const Camera& camera, const Environment& env);
    void DrawProjectors(GraphicsDevice& device, const Camera& camera, const Environment& env);
    void DrawBlended(GraphicsDevice& device, const Camera& camera, const Environment& env);
    void BindCommon(GraphicsDevice& device, const GraphicsDevice::Program& p, const Camera& camera,
                    const Environment& env);

    std::vector<Camera*> cameraList;
    std::vector<Renderer*> rendererList;
    std::vector<Light*> lightList;
    std::vector<Projector*> projectorList;
    std::vector<RenderSettings*> settingsList;
    RenderQueue queue;
    RenderQueue casterQueue;
    ShadowView shadow;
    std::vector<InstanceData> instances;
    std::vector<Bounds> boundsCache;
    RenderStats frameStats;
    RenderStats shadowCost;
    int visibleRenderers = 0;
};
} // namespace ft
