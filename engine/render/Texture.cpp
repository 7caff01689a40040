/*
 * Holds images as RGBA8 bytes in memory, reads them from disk with stb_image and turns texture
 * fields into JSON and back. Loading flips the rows, hands them to SetPixels and shares the result
 * by file name. A raised version marks changed texels: SetPixels raises it itself, while SetPixel
 * leaves that to a later Apply.
 */
#include "engine/render/Texture.h"

#include "engine/render/AssetPath.h"
#include "engine/render/GraphicsDevice.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stb_image.h>

namespace ft {
namespace {
// Ids count up from 1 and are not reused, so a new texture at a freed one's address still differs.
uint64_t NextTextureId()
{
    static uint64_t next = 1;
    return next++;
}
// Clamping comes first so that out-of-range values cannot wrap; 0.5 gives 127.5, which rounds to
// 128.
uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}
} // namespace

Texture::Texture() : uniqueId(NextTextureId()) {}

Texture::~Texture()
{
    if (GraphicsDevice* device = GraphicsDevice::Current())
        device->Forget(*this);
}

Texture2D::Texture2D(int w, int h, Color fill)
{
    // At least one texel always exists, which keeps the clamp range in GetPixel valid.
    texWidth = std::max(1, w);
    texHeight = std::max(1, h);
    texels.resize(static_cast<size_t>(texWidth) * static_cast<size_t>(texHeight) * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < texels.size(); i += 4)
        std::memcpy(&texels[i], px, 4);
}

Color Texture2D::GetPixel(int x, int y) const
{
    // Reads outside take the nearest edge texel, so x = -3 reads column 0; SetPixel drops such
    // writes instead.
    x = std::clamp(x, 0, texWidth - 1);
    y = std::clamp(y, 0, texHeight - 1);
    const uint8_t* p = &texels[(static_cast<size_t>(y) * static_cast<size_t>(texWidth) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c)
{
    if (x < 0 || y < 0 || x >= texWidth || y >= texHeight)
        return;
    uint8_t* p = &texels[(static_cast<size_t>(y) * static_cast<size_t>(texWidth) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

bool Texture2D::SetPixels(int w, int h, std::vector<uint8_t> rgba)
{
    // The sign tests must precede the casts, which would turn a negative size into a huge one. A
    // refused call changes nothing.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return false;
    texWidth = w;
    texHeight = h;
    texels = std::move(rgba);
    ++changeVersion;
    return true;
}

std::shared_ptr<Texture> Texture::LoadAsset(const std::string& fileName, std::string& error)
{
    // Weak pointers let a texture die with its last user; an expired entry is loaded again and
    // overwritten.
    static std::map<std::string, std::weak_ptr<Texture>> cache;
    if (auto it = cache.find(fileName); it != cache.end())
        if (auto alive = it->second.lock())
            return alive;
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds.
    stbi_uc* data = stbi_load(fileName.c_str(), &w, &h, &channels, 4);
    if (!data)
    {
        const char* why = stbi_failure_reason();
        error = std::string("cannot read image ") + fileName + (why ? std::string(" (") + why + ")" : "");
        return nullptr;
    }
    // Files store the top row first; textures keep the bottom row first (v = 0 at the bottom).
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file row 0 lands in row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(h - 1 - y) * row], data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    auto texture = std::make_shared<Texture2D>(w, h);
    texture->SetPixels(w, h, std::move(rgba));
    texture->assetPath = AssetPathOf(fileName);
    texture->name = texture->assetPath.empty() ? fileName : texture->assetPath;
    // Searching back from position 0 can match only there, making this a prefix test.
    if (texture->assetPath.rfind("textures/surfaces/", 0) == 0)
    {
        texture->wrapMode = TextureWrap::Repeat;
        texture->filterMode = FilterMode::Trilinear;
    }
    cache[fileName] = texture;
    return texture;
}

nlohmann::json FieldCodec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, SaveContext&)
{
    if (!v || v->assetPath.empty())
        return nullptr; // images made at run time are not part of level data
    return nlohmann::json{{"asset", v->assetPath}};
}

void FieldCodec<std::shared_ptr<Texture>>::Read(std::shared_ptr<Texture>& v, const nlohmann::json& j, LoadContext& ctx)
{
    AssetRef<Texture> ref;
    FieldCodec<AssetRef<Texture>>::Read(ref, j, ctx);
    v = ref.asset;
}
} // namespace ft
