/*
 * Draws a scene from its lists of cameras, renderers, lights, projectors and settings. Render
 * sorts the cameras by depth, caches the world boxes, culls per camera and calls RenderCamera,
 * which chains image effects after DrawScene. DrawScene keeps a fixed order: shadow map, target
 * and clear, sky, opaque meshes, projectors, blended items; the last three read the queue that
 * renderers fill through Submit. The shadow pass leaves its results in a member that BindCommon
 * hands to later programs. Without a device, culling and effects still run but DrawScene is
 * skipped.
 */
#include "engine/render/RenderSystem.h"

#include "engine/level/LevelSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderImage.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

namespace ft {
namespace {
bool InMask(int mask, int layer)
{
    // Layers run from 0 to 31; shifting as unsigned lets the top bit test like the others. Mask 5
    // (binary 101) holds layers 0 and 2.
    return (static_cast<uint32_t>(mask) >> static_cast<uint32_t>(layer)) & 1u;
}

// What a material draws meshes with: its shader, or "Diffuse" when it has none that can draw
// meshes (the missing shader was reported when it was looked up), so nothing vanishes.
const Shader& MeshShaderOf(const Material& m)
{
    static const Shader* const fallback = Shader::TryFind("Diffuse");
    return m.shader() && m.shader()->kind() == Shader::Kind::Mesh ? *m.shader() : *fallback;
}

// Meshes that share shader, mesh and texture go into one instanced draw; shaders from files may
// read any material property as a uniform, so for them the material must match too.
using BatchKey = std::tuple<const Shader*, uint64_t, const Texture*, const Material*>;
// Draws with equal keys may share one instanced call. The material is left null for built-in
// shaders, so two cubes that differ only in colour still batch: colour travels per instance.
BatchKey KeyOf(const MeshDraw& d)
{
    const Shader& s = MeshShaderOf(*d.material);
    return {&s, d.mesh->id(), d.material->GetTexture("_MainTex"), s.builtIn() ? nullptr : d.material};
}

// x: the glow; y: metres per texture repeat when the texture is laid in world units ("_WorldTile").
InstanceData InstanceOf(const MeshDraw& d)
{
    return {d.model, d.material->color().ToVec4(),
            Vec4(d.material->GetFloat("_IlluminValue", 1.0f), d.material->GetFloat("_WorldTile", 0.0f), 0, 0)};
}

// The texture unit the sun's depth map is read from; materials' own textures start at 1.
constexpr int shadowUnit = 7;

// Either the shader or the colour can ask for blending: a colour alpha of 0.5 takes a mesh with an
// opaque shader out of the opaque, shadow and projector passes and into DrawBlended.
bool IsBlended(const Material& m)
{
    return MeshShaderOf(m).transparent() || m.color().a < 1.0f;
}

// The sun when a level has no light: high and from the front left, slightly warm.
const Vec3 defaultSunForward = math::FromEuler({50.0f, -30.0f, 0.0f}) * math::forward;
} // namespace

RenderSystem::RenderSystem(Scene& scene) : SceneSystem(scene) {}

// The first enabled light and the first enabled settings component, in list order, decide
// everything; later ones are ignored. The camera matters only through its clear colour, which the
// fog takes when fogFromSky is on.
Environment RenderSystem::EnvironmentFor(const Camera& camera) const
{
    Environment env;
    const Light* sun = nullptr;
    for (const Light* l : lightList)
        if (l->isActiveAndEnabled())
        {
            sun = l;
            break;
        }
    if (sun)
    {
        env.toSun = -sun->transform().forward();
        env.sunColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
    }
    else
    {
        env.toSun = -defaultSunForward;
        env.sunColor = {1.0f, 0.96f, 0.88f};
    }
    RenderSettings defaults;
    const RenderSettings* settings = &defaults;
    for (const RenderSettings* s : settingsList)
        if (s->isActiveAndEnabled())
        {
            settings = s;
            break;
        }
    env.ambient = {settings->ambientLight.r, settings->ambientLight.g, settings->ambientLight.b};
    const Color& ground = settings->ambientGroundLight.a > 0.0f ? settings->ambientGroundLight : settings->ambientLight;
    env.ambientGround = {ground.r, ground.g, ground.b};
    env.sky = settings->skyGradient;
    env.skyTop = {settings->skyTopColor.r, settings->skyTopColor.g, settings->skyTopColor.b};
    env.fog = settings->fog;
    Color fogColor = settings->fogFromSky ? camera.clearColor : settings->fogColor;
    env.fogColor = {fogColor.r, fogColor.g, fogColor.b};
    env.fogStart = settings->fogStartDistance;
    // Keeps the fog range from running backwards: start 60 with end 50 gives an end of 60.001.
    env.fogEnd = std::max(settings->fogEndDistance, settings->fogStartDistance + 1e-3f);
    return env;
}

void RenderSystem::Render()
{
    GraphicsDevice* device = GraphicsDevice::Current();
    // The device's counters run on, so this frame's numbers come from a difference at the end.
    RenderStats before = device ? device->stats : RenderStats{};
    shadowCost = {};

    std::vector<Camera*> order;
    for (Camera* c : cameraList)
        if (c->isActiveAndEnabled())
            order.push_back(c);
    // Lower depth draws first, so later cameras draw over it; the stable sort keeps list order
    // among equal depths.
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // World boxes once per frame, shared by every camera's test.
    boundsCache.resize(rendererList.size());
    for (size_t i = 0; i < rendererList.size(); ++i)
    {
        rendererList[i]->visibleFlag = false;
        // The cache runs parallel to rendererList, index for index. Boxes of inactive renderers
        // are not refreshed, so the loops that read it test for activity first.
        if (rendererList[i]->isActiveAndEnabled())
            boundsCache[i] = rendererList[i]->bounds();
    }
    std::vector<Renderer*> visible;
    for (Camera* camera : order)
    {
        Frustum f = camera->frustum();
        visible.clear();
        for (size_t i = 0; i < rendererList.size(); ++i)
        {
            Renderer* r = rendererList[i];
            if (!r->isActiveAndEnabled() || !InMask(camera->cullingMask, r->gameObject().layer()))
                continue;
            if (f.Intersects(boundsCache[i]))
            {
                r->visibleFlag = true;
                visible.push_back(r);
            }
        }
        RenderCamera(*camera, visible, device);
    }
    visibleRenderers = 0;
    for (const Renderer* r : rendererList)
        visibleRenderers += r->visibleFlag ? 1 : 0;
    RenderImage::CollectTemporaries();

    frameStats = {};
    if (device)
    {
        // Shadow work is part of the device's difference, so it is taken out here: a rise of 50
        // draw calls with 12 for shadows gives drawCalls 38 and shadowDrawCalls 12.
        frameStats.drawCalls = device->stats.drawCalls - before.drawCalls - shadowCost.drawCalls;
        frameStats.triangles = device->stats.triangles - before.triangles - shadowCost.triangles;
        frameStats.objects = device->stats.objects - before.objects - shadowCost.objects;
        frameStats.shadowDrawCalls = shadowCost.drawCalls;
        frameStats.shadowTriangles = shadowCost.triangles;
    }
}

// Draws straight to the target when the camera's object has no image effects, else through pooled
// images. In the effect loop `current` holds the picture so far and is a borrowed temporary to
// give back, until the last step makes it the final destination.
void RenderSystem::RenderCamera(Camera& camera, const std::vector<Renderer*>& visible, GraphicsDevice* device)
{
    std::vector<Component*> effects;
    scene().CollectWithHook(Component::HookPostRender, effects);
    std::erase_if(effects, [&camera](Component* c) { return &c->gameObject() != &camera.gameObject(); });
    Rect pixels = camera.pixelRect();
    RenderImage screen = RenderImage::ScreenRegion(pixels);
    RenderImage* final = camera.targetTexture ? camera.targetTexture.get() : &screen;

    if (effects.empty())
    {
        if (device)
            DrawScene(camera, visible, *device, final, camera.targetTexture ? &pixels : nullptr);
        return;
    }

    // With image effects the camera draws into an image of its own size, which the effects
    // hand on from one to the next; the last one writes to the screen (or the target).
    RenderImage* current = RenderImage::GetTemporary(camera.pixelWidth(), camera.pixelHeight(), 24);
    if (device)
        DrawScene(camera, visible, *device, current, nullptr);
    bool anyWrote = false;
    for (size_t i = 0; i < effects.size(); ++i)
    {
        bool last = i + 1 == effects.size();
        RenderImage* destination = last ? final : RenderImage::GetTemporary(current->width(), current->height());
        // The call may destroy the component, so its hooks are read only while this reference
        // still holds it.
        ComponentRef<Component> alive(effects[i]);
        effects[i]->OnPostRender(*current, *destination);
        // A component without its own image effect drops out of the list on its first call,
        // leaving the image as it was.
        bool wrote = alive && (effects[i]->hooks & Component::HookPostRender);
        if (wrote)
        {
            anyWrote = true;
            // The destination becomes the next source and the old source goes back to the pool.
            // With three effects the scene is drawn into A, then goes A to B, B to C and C to the
            // final target.
            RenderImage::ReleaseTemporary(current);
            current = destination;
        }
        else if (!last)
            RenderImage::FreeTemporary(destination); // unused, and not asked for again: the component dropped out
        else
        {
            // The last effect wrote nothing, so the picture so far still has to be copied to the
            // target.
            Graphics::Blit(*current, *final);
            // Only components that turned out to have no image effect: the camera draws straight
            // to its target from now on, so a full-size colour and depth image kept in the pool
            // would only hold memory until the pool let it go.
            if (anyWrote)
                RenderImage::ReleaseTemporary(current);
            else
                RenderImage::FreeTemporary(current);
            current = final;
        }
    }
}

// Reads the shadow member, so DrawShadowMap must have run for this camera first; that method
// resets the member at its start, which keeps one camera's map settings from reaching the next.
void RenderSystem::BindCommon(GraphicsDevice& device, const GraphicsDevice::Program& p, const Camera& camera,
                              const Environment& env)
{
    device.SetMat4(p, "u_viewProj", camera.viewProjectionMatrix());
    device.SetVec3(p, "u_cameraPos", camera.transform().position());
    device.SetVec3(p, "u_toSun", env.toSun);
    device.SetVec3(p, "u_sunColor", env.sunColor);
    device.SetVec3(p, "u_ambient", env.ambient);
    device.SetVec3(p, "u_fogColor", env.fogColor);
    device.SetVec3(p, "u_fog", {env.fogStart, env.fogEnd, env.fog ? 1.0f : 0.0f});
    device.SetVec3(p, "u_ambientGround", env.ambientGround);
    device.SetMat4(p, "u_shadowMatrix", shadow.worldToMap);
    device.SetVec4(p, "u_shadow", {shadow.on ? 1.0f : 0.0f, shadow.texel, shadow.normalOffset, shadow.fadeStart});
    device.SetShadowMap(p, "u_shadowMap", shadowUnit);
}

// Fits the sun's orthographic box around the part of the camera's view that gets shadows. It
// encloses a sphere around that slice, not its corners, so the box keeps its size when the camera
// turns; together with whole-texel steps this steadies shadow edges.
ShadowView RenderSystem::FitShadow(const Camera& camera, const Vec3& toSun, float distance, int mapSize)
{
    ShadowView view;
    const float nearD = camera.nearClipPlane;
    // Shadows end at the given distance or the far plane, whichever is nearer, but the slice is at
    // least 0.1 deep: near 0.3 with distance 0 gives 0.4.
    const float farD = std::max(nearD + 0.1f, std::min(distance, camera.farClipPlane));
    Vec3 corners[8];
    int k = 0;
    for (float z : {nearD, farD})
        for (float y : {0.0f, 1.0f})
            for (float x : {0.0f, 1.0f})
                corners[k++] = camera.ViewportToWorldPoint({x, y, z});
    Vec3 center(0.0f);
    for (const Vec3& c : corners)
        center += c / 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners)
        radius = std::max(radius, math::Magnitude(c - center));
    // Rounded up to a whole unit, so tiny rounding differences between frames do not change the
    // texel size: 41.3 becomes 42.
    radius = std::ceil(radius);

    Vec3 sun = math::Normalized(toSun);
    // The up vector must not be parallel to the view direction; with the sun almost straight
    // overhead y would be, so z takes over.
    Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Casters up to this far towards the sun from the slice still throw shadows into it.
    const float behind = 80.0f;
    // This view stays at the world origin and only turns with the sun. The slice's place enters
    // through the projection's bounds, which can then be snapped to a fixed grid.
    Mat4 look = glm::lookAt(Vec3(0.0f), -sun, up);
    // Whole texels in the sun's view: the same world point lands on the same texel as the view moves.
    const float texelWorld = 2.0f * radius / static_cast<float>(mapSize);
    Vec4 c = look * Vec4(center, 1.0f);
    // With radius 42 and a 2048 map a texel is 84 / 2048, about 0.041 units, and the centre moves
    // in steps of that.
    c.x = std::floor(c.x / texelWorld) * texelWorld;
    c.y = std::floor(c.y / texelWorld) * texelWorld;
    // The centre lies at distance -c.z along the sun's view. The near side reaches `behind`
    // further towards the sun for casters outside the slice: c.z = -10 and radius 42 give a range
    // from -112 to 52.
    Mat4 projection = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, -c.z - radius - behind,
                                 -c.z + radius);
    view.viewProjection = projection * look;
    // Takes clip coordinates to the 0 to 1 range of a map, scaling first and then shifting: -1
    // becomes 0, and 1 stays 1.
    Mat4 toUnit = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    view.worldToMap = toUnit * view.viewProjection;
    view.texel = 1.0f / static_cast<float>(mapSize);
    view.normalOffset = texelWorld * 1.5f;
    view.fadeStart = farD * 0.8f;
    view.on = true;
    return view;
}

// Fills the depth map for the sun's shadows, or leaves the shadow member reset when there is none
// to draw. It points the device at the map, so DrawScene binds its own target afterwards.
void RenderSystem::DrawShadowMap(GraphicsDevice& device, const Camera& camera, const Environment& env)
{
    static Shader* const caster = Shader::TryFind("Hidden/ShadowCaster");
    const RenderLevelSettings& settings = LevelInfo::Settings(scene()).render;
    shadow = {};
    // An orthographic camera gets no shadows, and a black sun has no light to take away.
    if (!settings.shadows || camera.orthographic || !caster || env.sunColor == Vec3(0.0f))
        return;
    const int size = std::clamp(settings.shadowMapSize, 256, 4096);
    shadow = FitShadow(camera, env.toSun, settings.shadowDistance, size);
    Frustum volume = Frustum::FromMatrix(shadow.viewProjection);
    casterQueue.Clear();
    // Casters are tested against the sun's volume, not taken from the camera's visible list: an
    // object outside the view can still throw a shadow into it.
    for (size_t i = 0; i < rendererList.size(); ++i)
    {
        Renderer* r = rendererList[i];
        if (r->isActiveAndEnabled() && InMask(camera.cullingMask, r->gameObject().layer()) &&
            volume.Intersects(boundsCache[i]))
            r->Submit(casterQueue, camera);
    }
    std::vector<const MeshDraw*> casters;
    for (const MeshDraw& d : casterQueue.meshes)
        if (!IsBlended(*d.material))
            casters.push_back(&d);
    GraphicsDevice::Program* p = device.Use(*caster);
    if (!p)
    {
        // No map gets drawn without a usable program, so the later passes must not read one.
        shadow.on = false;
        return;
    }
    const RenderStats before = device.stats;
    device.BeginShadowMap(size);
    device.SetShadowCasterState();
    device.SetMat4(*p, "u_viewProj", shadow.viewProjection);
    // No textures are bound in this pass, so sorting by mesh id alone brings together what one
    // instanced draw can take.
    std::sort(casters.begin(), casters.end(),
              [](const MeshDraw* a, const MeshDraw* b) { return a->mesh->id() < b->mesh->id(); });
    for (size_t i = 0; i < casters.size();)
    {
        size_t end = i;
        instances.clear();
        while (end < casters.size() && casters[end]->mesh == casters[i]->mesh)
            instances.push_back(InstanceOf(*casters[end++]));
        device.DrawMeshInstanced(*casters[i]->mesh, instances.data(), static_cast<int>(instances.size()));
        i = end;
    }
    // The same state DrawOpaque sets, so the caster state does not carry over into the clear that
    // follows.
    device.SetState(true, true, true, GraphicsDevice::Blend::Off);
    shadowCost.drawCalls += device.stats.drawCalls - before.drawCalls;
    shadowCost.triangles += device.stats.triangles - before.triangles;
    shadowCost.objects += device.stats.objects - before.objects;
}

// Paints the gradient before any mesh, so the scene lands on top of it. Cameras that do not clear
// to a solid colour go without, since it would cover the picture they keep.
void RenderSystem::DrawSky(GraphicsDevice& device, const Camera& camera, const Environment& env)
{
    static Shader* const sky = Shader::TryFind("Hidden/Sky");
    if (!env.sky || !sky || camera.orthographic || camera.clearFlags != Camera::ClearFlags::SolidColor)
        return;
    GraphicsDevice::Program* p = device.Use(*sky);
    if (!p)
        return;
    device.SetState(false, false, false, GraphicsDevice::Blend::Off);
    device.SetMat4(*p, "u_inverseViewProj", glm::inverse(camera.viewProjectionMatrix()));
    device.SetVec3(*p, "u_cameraPos", camera.transform().position());
    device.SetVec3(*p, "u_fogColor", env.fogColor);
    device.SetVec3(*p, "u_skyTop", env.skyTop);
    device.SetVec3(*p, "u_toSun", env.toSun);
    device.SetVec3(*p, "u_sunColor", env.sunColor);
    device.DrawFullscreen();
}

void RenderSystem::DrawScene(Camera& camera, const std::vector<Renderer*>& visible, GraphicsDevice& device,
                             RenderImage* target, const Rect* viewport)
{
    Environment env = EnvironmentFor(camera);
    DrawShadowMap(device, camera, env);
    device.BindTarget(target, viewport);
    switch (camera.clearFlags)
    {
    case Camera::ClearFlags::SolidColor:
        device.Clear(true, camera.clearColor, true);
        break;
    case Camera::ClearFlags::Depth:
        // Keeps the colours of earlier cameras and clears only depth, so this camera's scene is
        // drawn over them.
        device.Clear(false, camera.clearColor, true);
        break;
    case Camera::ClearFlags::Nothing:
        break;
    }
    DrawSky(device, camera, env);
    queue.Clear();
    for (Renderer* r : visible)
        r->Submit(queue, camera);
    // The order matters: projectors draw onto the surfaces of the opaque meshes, and see-through
    // items need those surfaces in place to blend with.
    DrawOpaque(device, camera, env);
    DrawProjectors(device, camera, env);
    DrawBlended(device, camera, env);
}

void RenderSystem::DrawOpaque(GraphicsDevice& device, const Camera& camera, const Environment& env)
{
    std::vector<std::pair<BatchKey, const MeshDraw*>> opaque;
    for (const MeshDraw& d : queue.meshes)
        if (!IsBlended(*d.material))
            opaque.emplace_back(KeyOf(d), &d);
    // The sort only puts equal keys side by side; the order of the batches themselves carries no
    // meaning.
    std::sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    device.SetState(true, true, true, GraphicsDevice::Blend::Off);
    for (size_t i = 0; i < opaque.size();)
    {
        // The range from i up to end is one run of equal keys: keys A A B C C give runs of 2, 1
        // and 2.
        size_t end = i + 1;
        while (end < opaque.size() && opaque[end].first == opaque[i].first)
            ++end;
        // The first draw stands for the run: the key makes shader, mesh and texture equal, and for
        // shaders from files the material too.
        const MeshDraw& first = *opaque[i].second;
        if (GraphicsDevice::Program* p = device.Use(*std::get<0>(opaque[i].first)))
        {
            BindCommon(device, *p, camera, env);
            device.SetTexture(*p, "_MainTex", 0, first.material->GetTexture("_MainTex"));
            device.ApplyMaterial(*p, *first.material, 1);
            instances.clear();
            for (size_t k = i; k < end; ++k)
                instances.push_back(InstanceOf(*opaque[k].second));
            device.DrawMeshInstanced(*first.mesh, instances.data(), static_cast<int>(instances.size()));
        }
        i = end;
    }
}

// Draws the opaque meshes inside each projector's volume a second time, blended over their first
// drawing. It reads the queue DrawScene filled, so only meshes of renderers visible to this camera
// are considered.
void RenderSystem::DrawProjectors(GraphicsDevice& device, const Camera& camera, const Environment& env)
{
    static Shader* const projectorShader = Shader::TryFind("Hidden/Projector");
    bool any = false;
    for (const Projector* pr : projectorList)
        any |= pr->isActiveAndEnabled();
    if (!any || !projectorShader)
        return;
    GraphicsDevice::Program* p = device.Use(*projectorShader);
    if (!p)
        return;
    BindCommon(device, *p, camera, env);
    device.SetState(true, false, true, GraphicsDevice::Blend::Alpha, true);
    std::vector<const MeshDraw*> receivers;
    for (const Projector* pr : projectorList)
    {
        if (!pr->isActiveAndEnabled())
            continue;
        Frustum box = pr->frustum();
        receivers.clear();
        // A set bit in ignoreLayers leaves that layer out, the reverse of a camera's cullingMask.
        for (const MeshDraw& d : queue.meshes)
            if (!InMask(pr->ignoreLayers, d.layer) && !IsBlended(*d.material) && box.Intersects(d.bounds))
                receivers.push_back(&d);
        if (receivers.empty())
            continue;
        static const Material faint = [] {
            Material m;
            m.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
            return m;
        }();
        const Material& look = pr->material ? *pr->material : faint;
        Texture* picture = look.GetTexture("_MainTex") ? look.GetTexture("_MainTex") : look.GetTexture("_ShadowTex");
        device.SetMat4(*p, "u_projector", pr->viewProjectionMatrix());
        device.SetVec3(*p, "u_projectorDir", pr->transform().forward());
        device.SetVec4(*p, "_Color", look.color().ToVec4());
        device.SetFloat(*p, "u_hasTexture", picture ? 1.0f : 0.0f);
        device.SetTexture(*p, "_MainTex", 0, picture);
        std::sort(receivers.begin(), receivers.end(),
                  [](const MeshDraw* a, const MeshDraw* b) { return a->mesh->id() < b->mesh->id(); });
        for (size_t i = 0; i < receivers.size();)
        {
            size_t end = i;
            instances.clear();
            while (end < receivers.size() && receivers[end]->mesh == receivers[i]->mesh)
                instances.push_back(InstanceOf(*receivers[end++]));
            device.DrawMeshInstanced(*receivers[i]->mesh, instances.data(), static_cast<int>(instances.size()));
            i = end;
        }
    }
}

// Meshes and streams are sorted in one list, so a ribbon can be drawn between two see-through
// meshes. Each item gets its own draw call, since batching would break the order.
void RenderSystem::DrawBlended(GraphicsDevice& device, const Camera& camera, const Environment& env)
{
    // Exactly one of mesh and stream is set; the drawing loop branches on which.
    struct Item
    {
        float distance;
        const MeshDraw* mesh;
        const StreamDraw* stream;
    };
    std::vector<Item> items;
    Vec3 eye = camera.transform().position();
    // Squared distances sort like real ones: 3 and 4 units compare as 9 and 16. A mesh counts by
    // the centre of its box, not its nearest point.
    for (const MeshDraw& d : queue.meshes)
        if (IsBlended(*d.material))
            items.push_back({math::SqrDistance(eye, d.bounds.center), &d, nullptr});
    for (const StreamDraw& s : queue.streams)
        items.push_back({math::SqrDistance(eye, s.center), nullptr, &s});
    if (items.empty())
        return;
    // Far to near, so nearer see-through things blend over farther ones.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& item : items)
    {
        const Material& m = item.mesh ? *item.mesh->material : *item.stream->material;
        GraphicsDevice::Program* p = device.Use(MeshShaderOf(m));
        if (!p)
            continue;
        BindCommon(device, *p, camera, env);
        device.SetTexture(*p, "_MainTex", 0, m.GetTexture("_MainTex"));
        device.ApplyMaterial(*p, m, 1);
        if (item.mesh)
        {
            // Set for each item, because meshes and streams mix in the list and differ in culling.
            device.SetState(true, false, true, GraphicsDevice::Blend::Alpha);
            InstanceData one = InstanceOf(*item.mesh);
            device.DrawMeshInstanced(*item.mesh->mesh, &one, 1);
        }
        else
        {
            // Ribbons turn to face the camera, so either winding may face it.
            device.SetState(true, false, false, GraphicsDevice::Blend::Alpha);
            device.DrawStream(item.stream->vertices, item.stream->indices, m.color().ToVec4());
        }
    }
}
} // namespace ft
