/*
 * Holds the process-wide layer names, the collision matrix and a version counter as function-local
 * statics, built on first use so that other static initializers can call in. The matrix has one
 * 32-bit row per layer, and bit b of row a says whether a and b touch. Changes to the matrix also
 * raise the version, while name changes leave it alone.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

namespace ft
{
namespace
{
std::array<std::string, Layers::count> DefaultNames()
{
    std::array<std::string, Layers::count> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::count>& Names()
{
    static std::array<std::string, Layers::count> names = DefaultNames();
    return names;
}

uint32_t& Version()
{
    static uint32_t version = 1;
    return version;
}
} // namespace

std::array<uint32_t, Layers::count>& Layers::Matrix()
{
    static std::array<uint32_t, count> matrix = [] {
        std::array<uint32_t, count> m;
        m.fill(All);
        return m;
    }();
    return matrix;
}

int Layers::NameToLayer(std::string_view name)
{
    // Unnamed layers store an empty string, so without this test an empty name would match the
    // first of them.
    if (name.empty())
        return -1;
    const auto& names = Names();
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < count; ++i)
        if (names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer)
{
    static const std::string none;
    return layer >= 0 && layer < count ? Names()[static_cast<size_t>(layer)] : none;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names)
{
    uint32_t mask = 0;
    // With the default names, "Water" and "UI" set bits 4 and 5, giving 0x30.
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0)
            mask |= 1u << layer;
    return mask;
}

uint32_t Layers::GetMask(const std::vector<std::string>& names)
{
    uint32_t mask = 0;
    for (const std::string& n : names)
        if (int layer = NameToLayer(n); layer >= 0)
            mask |= 1u << layer;
    return mask;
}

bool Layers::SetLayerName(int layer, std::string name)
{
    if (layer < 0 || layer >= count)
    {
        Log::Error("Layers: layer " + std::to_string(layer) + " is outside 0..31; '" + name + "' was not named");
        return false;
    }
    Names()[static_cast<size_t>(layer)] = std::move(name);
    return true;
}

void Layers::UseLevelNames(const std::array<std::string, count>& levelNames)
{
    auto& names = Names();
    // Starting from the defaults drops names left by an earlier level or by SetLayerName.
    names = DefaultNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (!levelNames[i].empty())
            names[i] = levelNames[i];
}

void Layers::UseLevelCollisions(const std::vector<std::array<int, 2>>& ignoredPairs)
{
    Matrix().fill(All);
    // Raised here as well because an empty pair list makes no call that would raise it.
    ++Version();
    for (const std::array<int, 2>& pair : ignoredPairs)
        IgnoreLayerCollision(pair[0], pair[1]);
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore)
{
    if (a < 0 || a >= count || b < 0 || b >= count)
    {
        Log::Error("Layers: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                   ") needs layers 0..31");
        return;
    }
    auto& m = Matrix();
    auto setBit = [ignore](uint32_t& row, int bit) {
        if (ignore)
            row &= ~(1u << bit);
        else
            row |= 1u << bit;
    };
    // Both rows are written because Collide reads only the row of its first argument. Ignoring 4
    // and 5 clears bit 5 of row 4 and bit 4 of row 5.
    setBit(m[static_cast<size_t>(a)], b);
    setBit(m[static_cast<size_t>(b)], a);
    ++Version();
}

// A layer outside 0..31 counts as ignored, since Collide is false for it.
bool Layers::GetIgnoreLayerCollision(int a, int b) { return !Collide(a, b); }

uint32_t Layers::MatrixVersion() { return Version(); }

void Layers::ResetToDefaults()
{
    Names() = DefaultNames();
    Matrix().fill(All);
    ++Version();
}
} // namespace ft
