#pragma once
// Images that shaders sample: pictures under assets/textures (PNG), pictures made in code, and
// (in RenderImage.h) off-screen colour buffers.
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ft {
enum class FilterMode
{
    Point,   ///< Nearest texel: crisp pixel art.
    Bilinear, ///< Blends the four nearest texels.
    Trilinear ///< Bilinear, blended between halved copies: surfaces that repeat into the distance.
};

// How texture reads beyond the edge behave (distinct from the animation clips' WrapMode).
enum class TextureWrap
{
    Clamp,
    Repeat
};

class Texture
{
public:
    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return texWidth; }
    int height() const { return texHeight; }
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrap wrapMode = TextureWrap::Clamp;
    /// The file under assets/ it was read from ("" for others).
    std::string assetPath;

    /// Bumped when the texels or the size change: the GPU copy is refreshed when it differs.
    uint64_t version() const { return changeVersion; }
    uint64_t id() const { return uniqueId; }

    /// A PNG (or any format stb_image reads) under assets/; shared by file name while in use.
    /// Pictures under textures/surfaces/ are surfaces laid across the world: they repeat and
    /// are mipmapped.
    static std::shared_ptr<Texture> LoadAsset(const std::string& fileName, std::string& error);

protected:
    int texWidth = 0;
    int texHeight = 0;
    uint64_t changeVersion = 1;

private:
    uint64_t uniqueId;
};

/// RGBA8 texels in memory, row 0 at the bottom (texture coordinate v = 0).
class Texture2D : public Texture
{
public:
    Texture2D(int w, int h, Color fill = Color::White());
    const std::vector<uint8_t>& pixels() const { return texels; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    /// Replaces all texels (w * h * 4 bytes, bottom row first).
    bool SetPixels(int w, int h, std::vector<uint8_t> rgba);
    /// Marks the texels changed after SetPixel calls.
    void Apply() { ++changeVersion; }

private:
    std::vector<uint8_t> texels;
};

/// A texture field: {"asset": "textures/palette.png"} (or the bare path), or null.
template <> struct FieldCodec<std::shared_ptr<Texture>>
{
    static std::string TypeName() { return "texture"; }
    static nlohmann::json Write(const std::shared_ptr<Texture>& v, SaveContext& ctx);
    static void Read(std::shared_ptr<Texture>& v, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace ft
