#pragma once
// The level's own settings ("settings" in a level file): gravity, the physics step, layer names,
// the layer pairs that do not collide, navigation-mesh baking and shadows. Header-only, so physics,
// navigation and drawing can read them without
// linking the loader.
#include "engine/math/Math.h"
#include "engine/scene/FrameHooks.h"
#include "engine/scene/Scene.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
template <typename T> class TypeBuilder;

/// How the navigation mesh of the level is baked. Level data ("settings"/"navigation").
struct NavigationSettings
{
    /// Radius of the agents the mesh is baked for, metres.
    float agentRadius = 0.5f;
    /// Height of the agents, metres.
    float agentHeight = 2.0f;
    /// Highest step an agent climbs, metres.
    float maxClimb = 0.4f;
    /// Steepest walkable slope, degrees.
    float maxSlope = 45.0f;
    /// Horizontal voxel size of the bake, metres.
    float cellSize = 0.2f;
    /// Vertical voxel size of the bake, metres.
    float cellHeight = 0.2f;
    /// Smaller voxels than this are a mistake, not detail: the bake would never end.
    static constexpr float minCellSize = 0.01f;

    template <typename B> static void Describe(B& type)
    {
        type.Field("agentRadius", &NavigationSettings::agentRadius)
            .Field("agentHeight", &NavigationSettings::agentHeight)
            .Field("maxClimb", &NavigationSettings::maxClimb)
            .Field("maxSlope", &NavigationSettings::maxSlope)
            .Field("cellSize", &NavigationSettings::cellSize)
            .Field("cellHeight", &NavigationSettings::cellHeight);
    }
};

/// How the level is lit and drawn on the device. Level data ("settings"/"render"). A headless run
/// draws nothing, so none of this costs anything there.
struct RenderLevelSettings
{
    /// The sun casts shadows (a depth map drawn from the sun each frame).
    bool shadows = true;
    /// Edge of the square shadow map, texels (256..4096; a power of two suits phones best).
    int shadowMapSize = 1024;
    /// Shadows are drawn up to this far from the camera, metres; beyond, nothing casts.
    float shadowDistance = 45.0f;

    template <typename B> static void Describe(B& type)
    {
        type.Field("shadows", &RenderLevelSettings::shadows)
            .Field("shadowMapSize", &RenderLevelSettings::shadowMapSize)
            .Field("shadowDistance", &RenderLevelSettings::shadowDistance);
    }
};

struct LevelSettings
{
    static constexpr int layerCount = 32;

    /// World gravity, metres per second squared.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Length of one physics step, seconds (applied to Time::fixedDeltaTime when the level loads).
    float fixedStep = 0.02f;
    /// Layer names by number; "" for a layer the level does not name. Layer 0 is "Default".
    std::array<std::string, layerCount> layerNames{"Default"};
    /// Layer pairs whose colliders do not touch ("collisions"); every other pair does.
    std::vector<std::array<int, 2>> ignoredCollisions;
    NavigationSettings navigation;
    RenderLevelSettings render;

    /// The layer the level gives this name, or -1.
    int NameToLayer(std::string_view name) const
    {
        if (name.empty())
            return -1;
        for (int i = 0; i < layerCount; ++i)
            if (layerNames[static_cast<size_t>(i)] == name)
                return i;
        return -1;
    }
    /// The name of a layer, "" when it has none (or is outside 0..31).
    const std::string& LayerToName(int layer) const
    {
        static const std::string none;
        return layer >= 0 && layer < layerCount ? layerNames[static_cast<size_t>(layer)] : none;
    }
};

/// The settings of the level a scene was loaded from; set by the level loader before any creation step.
class LevelInfo final : public SceneSystem
{
public:
    explicit LevelInfo(Scene& scene) : SceneSystem(scene) {}

    LevelSettings settings;
    /// The level file, as given to the loader.
    std::string file;

    /// The scene's level settings, or the defaults for a scene built in code.
    static const LevelSettings& Settings(const Scene& scene)
    {
        static const LevelSettings defaults;
        const LevelInfo* info = scene.FindSystem<LevelInfo>();
        return info ? info->settings : defaults;
    }
};
} // namespace ft
