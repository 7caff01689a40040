/*
 * Measures text and draws text and pictures through its own Dear ImGui context. Fonts are baked on
 * the CPU when a size is first asked for, so measuring needs no GL context; the OpenGL backend
 * starts in the first BeginFrame that finds a GraphicsDevice. Drawing runs from BeginFrame to
 * EndFrame, and `framing` makes the draw lists and texture ids null outside that span. Pictures
 * are uploaded again when their version changes and dropped once their owner is gone. A font
 * rebuild destroys the ImFont objects, so a pointer from FontFor must not outlive the next
 * request.
 */
#include "engine/gui/GuiRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace ft
{
namespace
{
constexpr size_t keptSizes = 4; // sizes kept baked besides those asked for right now

/// The label font's file contents, read once; empty when no copy can be found.
std::vector<char>& FontData()
{
    // Runs on the first call only, so a failed search is not repeated: the vector stays empty and
    // Rebuild takes ImGui's built-in font.
    static std::vector<char> data = [] {
        for (const std::string& path :
             {Paths::Asset("fonts/DejaVuSans-Bold.ttf"), std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")})
        {
            std::ifstream in(path, std::ios::binary | std::ios::ate);
            if (!in)
                continue;
            // Read at its size: grown byte by byte the buffer would hold half as much again.
            std::vector<char> bytes(static_cast<size_t>(std::max<std::streamoff>(0, in.tellg())));
            in.seekg(0);
            if (in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
                return bytes;
        }
        Log::Warning("Gui: assets/fonts/DejaVuSans-Bold.ttf not found; labels use the built-in font");
        return std::vector<char>();
    }();
    return data;
}

int ClampSize(int px) { return std::clamp(px, 1, GuiRenderer::largestBakedSize); }

ImU32 ToImColor(const Color& c)
{
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1.0 gives 255.5, cut to 255.
    // Clamping first keeps a channel out of its neighbour's bits.
    auto b = [](float v) { return static_cast<ImU32>(math::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

/// Makes `ctx` current for the lifetime of the scope (several engines may coexist in tests).
class ContextScope
{
public:
    explicit ContextScope(ImGuiContext* ctx) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ctx); }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* previous;
};
} // namespace

GuiRenderer::GuiRenderer()
{
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::SetCurrentContext(previous);
}

GuiRenderer::~GuiRenderer()
{
    // Deleting GL names needs a live context, so this is skipped without a device. The ImGui
    // context goes last because ReleaseGpu works inside it.
    if (GraphicsDevice::Current())
        ReleaseGpu();
    ImGui::DestroyContext(context);
}

void GuiRenderer::ReleaseGpu()
{
    ContextScope scope(context);
    for (auto& [key, gpu] : gpuTextures)
        glDeleteTextures(1, &gpu.id);
    gpuTextures.clear();
    if (backend)
        ImGui_ImplOpenGL3_Shutdown();
    backend = false;
}

void GuiRenderer::EnsureFonts(const std::vector<int>& pixelSizes)
{
    ++requests;
    bool missing = fonts.empty();
    for (int px : pixelSizes)
    {
        lastUse[ClampSize(px)] = requests;
        missing |= !fonts.contains(ClampSize(px));
    }
    if (!missing)
        return;
    // Keep what is asked for now plus the most recently used others, so the atlas stays small.
    std::vector<std::pair<long, int>> byUse;
    for (auto [px, when] : lastUse)
        byUse.emplace_back(when, px);
    // Newest request first. With 16, 20, 24 and 32 baked and last used in that order, asking for
    // 48 keeps 48, 32, 24 and 20 and drops 16. A request for six new sizes keeps all six, since
    // the limit holds back only sizes not asked for now.
    std::sort(byUse.rbegin(), byUse.rend());
    std::vector<int> sizes;
    for (auto [when, px] : byUse)
        if (when == requests || sizes.size() < keptSizes)
            sizes.push_back(px);
    // Dropped sizes lose their history too, so lastUse and fonts hold the same sizes after the
    // rebuild.
    std::erase_if(lastUse, [&](const auto& e) { return std::find(sizes.begin(), sizes.end(), e.first) == sizes.end(); });
    Rebuild(sizes);
}

void GuiRenderer::Rebuild(const std::vector<int>& sizes)
{
    ContextScope scope(context);
    ImGuiIO& io = ImGui::GetIO();
    // The GPU copy goes before the atlas it mirrors is cleared, and is made again once Build has
    // produced the new pixels.
    if (backend)
        ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->Clear();
    fonts.clear();
    // Game text is plain ASCII; other glyphs would only make large atlases larger.
    static const ImWchar ascii[] = {0x0020, 0x007E, 0};
    std::vector<char>& ttf = FontData();
    for (int px : sizes)
    {
        ImFontConfig cfg;
        // An owning atlas would free these bytes itself, but they belong to the static vector in
        // FontData and serve later rebuilds.
        cfg.FontDataOwnedByAtlas = false;
        cfg.PixelSnapH = true;
        cfg.OversampleH = px >= 32 ? 1 : 2; // large glyphs need no sub-pixel copies
        cfg.OversampleV = 1;
        cfg.SizePixels = static_cast<float>(px);
        ImFont* font = ttf.empty()
                           ? io.Fonts->AddFontDefault(&cfg)
                           : io.Fonts->AddFontFromMemoryTTF(ttf.data(), static_cast<int>(ttf.size()),
                                                            static_cast<float>(px), &cfg, ascii);
        fonts[px] = font;
    }
    io.Fonts->Build();
    // The atlas copies the font file for each size it bakes; the baked glyphs are all it needs
    // from here on (the next rebuild adds the sizes again from FontData).
    io.Fonts->ClearInputData();
    if (backend)
        ImGui_ImplOpenGL3_CreateFontsTexture();
}

ImFont* GuiRenderer::FontFor(int pixelSize, float& scale)
{
    // Sizes over the limit enlarge the biggest font: 300 is clamped to 192 and gets scale 300 /
    // 192 = 1.5625, and callers multiply by FontSize to reach 300 again.
    const int px = ClampSize(pixelSize);
    // Baking rebuilds the whole atlas, which ImGui does not allow between NewFrame and Render, so
    // sizes to be drawn have to be requested before BeginFrame.
    if (!fonts.contains(px))
        EnsureFonts({px});
    ImFont* font = fonts.at(px);
    scale = static_cast<float>(std::max(1, pixelSize)) / font->FontSize;
    return font;
}

size_t GuiRenderer::TextureBytes() const
{
    size_t total = 0;
    if (backend)
    {
        ContextScope scope(context);
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        total += static_cast<size_t>(atlas.TexWidth) * static_cast<size_t>(atlas.TexHeight) * 4; // uploaded as RGBA
    }
    for (const auto& [key, gpu] : gpuTextures)
        total += gpu.bytes;
    return total;
}

std::vector<int> GuiRenderer::bakedSizes() const
{
    std::vector<int> out;
    for (const auto& f : fonts)
        out.push_back(f.first);
    return out;
}

float GuiRenderer::TextWidth(int pixelSize, std::string_view text)
{
    float scale = 1.0f;
    ImFont* font = FontFor(pixelSize, scale);
    // FLT_MAX and 0 turn off the width limit and wrapping; if the text has several lines, the
    // widest one counts.
    ImVec2 size = font->CalcTextSizeA(font->FontSize * scale, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    return size.x;
}

const char* GuiRenderer::WrapPosition(int pixelSize, const char* text, const char* end, float width)
{
    float scale = 1.0f;
    ImFont* font = FontFor(pixelSize, scale);
    // This call takes a scale relative to the baked size, whereas CalcTextSizeA takes the final
    // size in pixels.
    return font->CalcWordWrapPositionA(scale, text, end, width);
}

bool GuiRenderer::EnsureBackend()
{
    if (backend)
        return true;
    if (!GraphicsDevice::Current())
        return false; // headless, or the window has no context yet
    ContextScope scope(context);
    backend = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!backend)
        Log::Error("Gui: the OpenGL ES 3 backend did not start; labels are not drawn");
    return backend;
}

bool GuiRenderer::BeginFrame(float width, float height, float dt)
{
    if (!EnsureBackend())
        return false;
    if (fonts.empty())
        EnsureFonts({});
    // No ContextScope here: the context has to stay current after returning, because the draw list
    // getters and EndFrame use whichever one is current.
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::max(1.0f, width), std::max(1.0f, height));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // ImGui needs a positive time step, so a dt of 0 is replaced by a sixtieth of a second.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    framing = true;
    return true;
}

ImDrawList* GuiRenderer::background() const { return framing ? ImGui::GetBackgroundDrawList() : nullptr; }

ImDrawList* GuiRenderer::foreground() const { return framing ? ImGui::GetForegroundDrawList() : nullptr; }

void GuiRenderer::DrawText(ImDrawList* list, int pixelSize, Vec2 topLeft, const Color& color, std::string_view text)
{
    // The getters return null outside a frame, which turns drawing into a no-op there.
    if (!list)
        return;
    float scale = 1.0f;
    ImFont* font = FontFor(pixelSize, scale);
    list->AddText(font, font->FontSize * scale, ImVec2(topLeft.x, topLeft.y), ToImColor(color), text.data(),
                  text.data() + text.size());
}

void* GuiRenderer::TextureId(const std::shared_ptr<Texture>& texture)
{
    auto* pixels = dynamic_cast<Texture2D*>(texture.get());
    if (!pixels || !framing || pixels->width() <= 0 || pixels->height() <= 0)
        return nullptr; // off-screen buffers have no texels to copy; nothing to draw
    GpuTexture& gpu = gpuTextures[texture->id()];
    if (gpu.id == 0 || gpu.version != texture->version())
    {
        GLint previous = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        if (gpu.id == 0)
            glGenTextures(1, &gpu.id);
        glBindTexture(GL_TEXTURE_2D, gpu.id);
        const GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = texture->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // RGBA rows are multiples of 4 bytes. A leftover alignment of 8 would make GL expect 16
        // bytes for a row 3 pixels wide, which holds 12.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width(), pixels->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels->pixels().data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
        gpu.version = texture->version();
        gpu.bytes = static_cast<size_t>(pixels->width()) * static_cast<size_t>(pixels->height()) * 4;
        // Held weakly so the cache does not keep the texture alive; ForgetDeadTextures looks for
        // expired owners.
        gpu.owner = texture;
    }
    return reinterpret_cast<void*>(static_cast<intptr_t>(gpu.id));
}

void GuiRenderer::ForgetDeadTextures()
{
    for (auto it = gpuTextures.begin(); it != gpuTextures.end();)
    {
        if (it->second.owner.expired())
        {
            glDeleteTextures(1, &it->second.id);
            it = gpuTextures.erase(it);
        }
        else
            ++it;
    }
}

void GuiRenderer::EndFrame()
{
    if (!framing)
        return;
    framing = false;
    ImGui::Render();
    if (GraphicsDevice* device = GraphicsDevice::Current())
        device->BindTarget(nullptr); // over the whole window, whatever the image effects left bound
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Comes after drawing because the draw data names textures by GL id: a texture released during
    // the frame must keep its id until here.
    ForgetDeadTextures();
}
} // namespace ft
