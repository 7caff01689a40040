#pragma once
// Dear ImGui underneath the GUI pass: one context, the font atlas (DejaVu Sans Bold baked at the
// pixel sizes labels ask for, so large text stays crisp), and, once a window's GL context exists,
// the OpenGL ES 3 backend and the GPU copies of the pictures drawn.
#include "engine/math/Math.h"

#include <map>
#include <memory>
#include <string_view>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawList;

namespace ft
{
class Texture;

class GuiRenderer
{
public:
    GuiRenderer();
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    /// Bakes any of these pixel sizes the atlas lacks (rebuilding it, keeping recent sizes).
    void EnsureFonts(const std::vector<int>& pixelSizes);
    /// Text metrics at a pixel size (baked, or the nearest baked font scaled).
    float TextWidth(int pixelSize, std::string_view text);
    /// Where a line starting at `text` has to break to fit `width` pixels.
    const char* WrapPosition(int pixelSize, const char* text, const char* end, float width);
    /// The pixel sizes baked now.
    std::vector<int> bakedSizes() const;
    /// GPU bytes of what it uploaded itself: the font atlas and the canvas's pictures.
    size_t TextureBytes() const;

    /// Starts drawing a frame into the window (false headless or without a GL context).
    bool BeginFrame(float width, float height, float dt);
    ImDrawList* background() const;
    ImDrawList* foreground() const;
    void DrawText(ImDrawList* list, int pixelSize, Vec2 topLeft, const Color& color, std::string_view text);
    /// A texture id for ImGui; null for a texture that cannot be drawn.
    void* TextureId(const std::shared_ptr<Texture>& texture);
    void EndFrame();
    /// Lets go of every GL object while the context is still current (the window is closing).
    void ReleaseGpu();

    /// Sizes above this are drawn from this size, scaled (keeps the atlas within 2048 pixels).
    static constexpr int largestBakedSize = 192;

private:
    ImFont* FontFor(int pixelSize, float& scale);
    void Rebuild(const std::vector<int>& sizes);
    bool EnsureBackend();
    void ForgetDeadTextures();

    ImGuiContext* context = nullptr;
    std::map<int, ImFont*> fonts;
    std::map<int, long> lastUse; // pixel size -> request counter
    long requests = 0;
    bool backend = false;
    bool framing = false;
    struct GpuTexture
    {
        unsigned id = 0;
        uint64_t version = 0;
        size_t bytes = 0;
        std::weak_ptr<Texture> owner;
    };
    std::map<uint64_t, GpuTexture> gpuTextures;
};
} // namespace ft
