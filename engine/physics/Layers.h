#pragma once
// Physics layers: a name per layer number (0..31) and which layers collide with which. The
// table is the game's, shared by every scene; each level overlays the names it declares.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class Layers
{
public:
    static constexpr int count = 32;
    /// Every layer: the mask of a query that filters nothing.
    static constexpr uint32_t All = 0xFFFFFFFFu;
    static constexpr int IgnoreRaycastLayer = 2;
    /// Every layer but "Ignore Raycast": what queries mean by the default layers.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    /// The layer with this name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, "" when it has none or is outside 0..31.
    static const std::string& LayerToName(int layer);
    /// The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t GetMask(const std::vector<std::string>& names);
    /// Names a layer; false (and nothing changes) outside 0..31.
    static bool SetLayerName(int layer, std::string name);
    /// Back to the built-in names ("Default", "TransparentFX", "Ignore Raycast", "Water", "UI"),
    /// then the non-empty names of a level on top.
    static void UseLevelNames(const std::array<std::string, count>& levelNames);

    /// Colliders on layers a and b stop touching (or touch again). Existing contacts end at the
    /// next physics step.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Whether colliders on these layers touch; false for a layer outside 0..31.
    static bool Collide(int a, int b)
    {
        return a >= 0 && a < count && b >= 0 && b < count && (Matrix()[static_cast<size_t>(a)] >> b & 1u);
    }
    /// The layers that layer `layer` collides with, as a mask.
    static uint32_t CollisionMask(int layer)
    {
        return layer >= 0 && layer < count ? Matrix()[static_cast<size_t>(layer)] : 0u;
    }
    /// Bumped by every change to the collision matrix, so the physics world can refilter pairs.
    static uint32_t MatrixVersion();

    /// Every pair touches again, then each of these pairs stops touching (a level's "collisions").
    static void UseLevelCollisions(const std::vector<std::array<int, 2>>& ignoredPairs);

    /// Names and matrix back to their defaults (tests and level reloads).
    static void ResetToDefaults();

private:
    static std::array<uint32_t, count>& Matrix();
};
} // namespace ft
