#pragma once
// The game's surface textures, made from code: value noise on a wrapping lattice, so every
// picture repeats without a seam, from a fixed integer hash, so the same build always makes the
// same texels. Header-only: the generator writes them, a test checks the committed files
// against them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ft::texgen
{
/// RGBA8, top row first (as image files store them).
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct Rgb
{
    float r, g, b;
};

inline uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed)
{
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

/// 0..1 for a lattice point.
inline float Lattice(int x, int y, int period, uint32_t seed)
{
    auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(Hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

/// Smooth value noise, 0..1, repeating every `period` lattice cells; (u, v) in cells.
inline float Noise(float u, float v, int period, uint32_t seed)
{
    const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
    float fx = u - static_cast<float>(x0), fy = v - static_cast<float>(y0);
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    const float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

/// Octaves of noise over the picture (s, t in 0..1), still repeating at the picture's edge.
inline float Fbm(float s, float t, int baseCells, int octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o)
    {
        sum += weight * Noise(s * static_cast<float>(cells), t * static_cast<float>(cells), cells, seed + 17u * o);
        total += weight;
        weight *= 0.5f;
        cells *= 2;
    }
    return sum / total;
}

inline Rgb Mix(Rgb a, Rgb b, float k)
{
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k};
}
inline Rgb Scale(Rgb a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}

template <typename F> Image Paint(int size, F texel)
{
    Image img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const Rgb c = texel((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            p[3] = 255;
        }
    return img;
}

// 0 on a line of width w (fraction of a cell) at the cell's edges, 1 inside, soft at the rim.
inline float Inside(float f, float w)
{
    const float d = std::min(f, 1.0f - f);
    return std::clamp((d - w) / (w * 0.6f), 0.0f, 1.0f);
}

/// Short grass: patches of lighter and darker green, fine blades, a few dry spots.
inline Image Grass()
{
    return Paint(256, [](float s, float t) {
        const float patches = Fbm(s, t, 4, 4, 11u);
        const float blades = Noise(s * 128.0f, t * 128.0f, 128, 12u);
        const float dry = std::clamp((Fbm(s, t, 8, 3, 13u) - 0.62f) * 4.0f, 0.0f, 1.0f);
        Rgb c = Mix({0.30f, 0.50f, 0.20f}, {0.46f, 0.66f, 0.28f}, patches);
        c = Mix(c, {0.60f, 0.62f, 0.36f}, dry * 0.6f);
        return Scale(c, 0.82f + 0.3f * blades);
    });
}

/// Square paving slabs (four by four across the picture) with grout, each slab its own shade.
inline Image Paving()
{
    return Paint(256, [](float s, float t) {
        const float u = s * 4.0f, v = t * 4.0f;
        const int cx = static_cast<int>(u), cy = static_cast<int>(v);
        const float slab = Lattice(cx, cy, 4, 21u);
        const float grout = Inside(u - static_cast<float>(cx), 0.025f) * Inside(v - static_cast<float>(cy), 0.025f);
        const float grain = Fbm(s, t, 16, 3, 22u);
        Rgb c = Scale({0.74f, 0.71f, 0.66f}, 0.86f + 0.16f * slab + 0.12f * (grain - 0.5f));
        return Mix({0.40f, 0.39f, 0.37f}, c, grout);
    });
}

/// Concrete blocks in running bond (four courses, two blocks a course), stained low down.
inline Image Wall()
{
    return Paint(256, [](float s, float t) {
        const float v = t * 4.0f;
        const int row = static_cast<int>(v);
        const float u = s * 2.0f + (row % 2 ? 0.5f : 0.0f);
        const int col = static_cast<int>(u);
        const float block = Lattice(col % 2, row, 4, 31u);
        const float joint = Inside(u - static_cast<float>(col), 0.012f) * Inside(v - static_cast<float>(row), 0.025f);
        const float grain = Fbm(s, t, 16, 4, 32u);
        Rgb c = Scale({0.70f, 0.68f, 0.64f}, 0.84f + 0.14f * block + 0.2f * (grain - 0.5f));
        return Mix({0.42f, 0.41f, 0.40f}, c, joint);
    });
}

/// Tower plating: riveted metal panels with a dark seam grid and a brushed grain.
inline Image Tower()
{
    return Paint(256, [](float s, float t) {
        const float u = s * 2.0f, v = t * 4.0f;
        const float fu = u - std::floor(u), fv = v - std::floor(v);
        const float seam = Inside(fu, 0.015f) * Inside(fv, 0.03f);
        const float brushed = Noise(s * 8.0f, t * 128.0f, 8, 41u);
        float rivet = 0.0f;
        for (float ru : {0.06f, 0.94f})
            for (float rv : {0.1f, 0.9f})
                rivet = std::max(rivet, 1.0f - std::clamp(std::hypot((fu - ru) * 2.0f, fv - rv) / 0.05f, 0.0f, 1.0f));
        Rgb c = Scale({0.78f, 0.81f, 0.88f}, 0.88f + 0.12f * brushed);
        c = Mix(c, {0.95f, 0.96f, 1.0f}, rivet * 0.7f);
        return Mix({0.30f, 0.32f, 0.38f}, c, seam);
    });
}

/// The ship's hull: white panels, a few darker hatches, an orange stripe across the middle.
inline Image Ship()
{
    return Paint(256, [](float s, float t) {
        const float u = s * 4.0f, v = t * 2.0f;
        const int cx = static_cast<int>(u), cy = static_cast<int>(v);
        const float fu = u - static_cast<float>(cx), fv = v - static_cast<float>(cy);
        const float seam = Inside(fu, 0.01f) * Inside(fv, 0.02f);
        const float panel = Lattice(cx, cy, 4, 51u);
        Rgb c = Scale({0.93f, 0.94f, 0.96f}, 0.92f + 0.08f * panel);
        if (panel > 0.8f && fu > 0.25f && fu < 0.75f && fv > 0.3f && fv < 0.7f)
            c = {0.55f, 0.58f, 0.64f}; // hatch
        const float stripe = 1.0f - Inside(std::abs(t - 0.5f) * 2.0f + 0.5f, 0.44f);
        c = Mix(c, {0.95f, 0.48f, 0.12f}, stripe);
        return Mix({0.50f, 0.52f, 0.56f}, c, seam);
    });
}

struct Recipe
{
    std::string file; ///< under assets/textures/
    Image (*make)();
};

inline const std::vector<Recipe>& Recipes()
{
    static const std::vector<Recipe> recipes{{"surfaces/grass.png", Grass},  {"surfaces/paving.png", Paving},
                                             {"surfaces/wall.png", Wall},    {"surfaces/tower.png", Tower},
                                             {"surfaces/ship.png", Ship}};
    return recipes;
}
} // namespace ft::texgen
