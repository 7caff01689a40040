/*
 * Queues the labels and textures asked for during a GUI pass and draws them when it ends.
 * BeforeGui makes this object the current one, the drawing calls add to its queue, and AfterGui
 * closes the pass, lays out the labels, then draws the UI system's quads on the background list
 * and the queue on the foreground list. The layout results stay until the next AfterGui, even when
 * no frame could be begun.
 */
#include "engine/gui/Gui.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/gui/GuiRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <cmath>

namespace ft
{
namespace
{
Gui* currentPass = nullptr;

GuiStyle& SharedLabelStyle()
{
    static GuiStyle style;
    return style;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view TrimEnd(std::string_view s)
{
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Both rely on TextAnchor being numbered row by row: 5 gives column 2 and row 1, middle right.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; } // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower
} // namespace

Gui::Gui(Engine& engine) : EngineService(engine), renderer(std::make_unique<GuiRenderer>()) {}

// The window's close handler can outlive this object and holds a copy of the flag; once that is
// false, the handler no longer touches the renderer.
Gui::~Gui()
{
    *alive = false;
    if (currentPass == this)
        currentPass = nullptr;
}

// GL objects must go while the window's context still exists.
void Gui::WatchWindow()
{
    if (watchingWindow)
        return;
    // While there is no window nothing is marked as done, so the next AfterGui tries again.
    Window* window = engine().FindService<Window>();
    if (!window)
        return;
    watchingWindow = true;
    window->onClosing.Add([flag = alive, this] {
        if (*flag)
            renderer->ReleaseGpu();
    });
}

Gui& Gui::Get(Engine& engine) { return engine.Service<Gui>(); }

size_t Gui::textureBytes() const { return renderer->TextureBytes(); }

GuiStyle& Gui::DefaultLabelStyle() { return SharedLabelStyle(); }

void Gui::ResetDefaultStyles() { SharedLabelStyle() = GuiStyle(); }

Gui* Gui::Current(const char* what)
{
    if (!currentPass)
    {
        // One warning for the whole run, whichever call comes first, so a misplaced call made each
        // frame does not flood the log.
        static bool reported = false;
        if (!reported)
        {
            reported = true;
            Log::Warning(std::string("Gui: ") + what +
                         " called outside the GUI pass (OnGui with the Gui service running); nothing is drawn");
        }
    }
    return currentPass;
}

// Text and style are copied because the label is laid out only in AfterGui, when the caller's own
// may be gone.
void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style)
{
    if (Gui* gui = Current("Label"))
        gui->calls.push_back({true, rect, std::string(text), style, nullptr});
}

void Gui::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return;
    if (Gui* gui = Current("DrawTexture"))
        gui->calls.push_back({false, rect, {}, {}, texture});
}

void Gui::BeforeGui()
{
    calls.clear();
    inPass = true;
    currentPass = this;
}

Gui::LaidOutLabel Gui::Layout(const Rect& rect, std::string_view text, const GuiStyle& style)
{
    const int px = style.pixelSize();
    renderer->EnsureFonts({px});
    LaidOutLabel out{rect, std::string(text), style, {}};
    std::vector<std::string_view> lines;
    size_t start = 0;
    // The <= admits an empty last paragraph: "" gives one empty line, and "a\n" gives "a" and an
    // empty line.
    while (start <= text.size())
    {
        size_t nl = text.find('\n', start);
        std::string_view paragraph = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Empty paragraphs are added here because the wrapping loop would add no line for them,
        // and blank lines would be lost.
        if (!style.wordWrap || rect.width <= 0.0f || paragraph.empty())
            lines.push_back(TrimEnd(paragraph));
        else
        {
            const char* s = paragraph.data();
            const char* end = s + paragraph.size();
            while (s < end)
            {
                const char* e = renderer->WrapPosition(px, s, end, rect.width);
                if (e <= s)
                    e = s + 1; // a single glyph wider than the rectangle still makes progress
                // Spaces are dropped on both sides of a break, so they neither shift a centred or
                // right-aligned line nor indent the next one.
                lines.push_back(TrimEnd(std::string_view(s, static_cast<size_t>(e - s))));
                s = e;
                while (s < end && IsSpace(*s))
                    ++s;
            }
        }
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    const auto lineHeight = static_cast<float>(px);
    // Three lines of 20 pixels make a block of 60: in a rectangle 100 high, middle starts 20 below
    // its top and lower 40. A block taller than the rectangle gives a negative offset and sticks
    // out above.
    const float block = lineHeight * static_cast<float>(lines.size());
    float y = rect.y;
    if (Row(style.alignment) == 1)
        y += (rect.height - block) * 0.5f;
    else if (Row(style.alignment) == 2)
        y += rect.height - block;
    for (std::string_view line : lines)
    {
        const float w = renderer->TextWidth(px, line);
        float x = rect.x;
        if (Column(style.alignment) == 1)
            x += (rect.width - w) * 0.5f;
        else if (Column(style.alignment) == 2)
            x += rect.width - w;
        // Whole pixels keep the glyphs as sharp as they were baked.
        out.lines.push_back({std::string(line), {std::floor(x), std::floor(y), w, lineHeight}});
        y += lineHeight;
    }
    return out;
}

void Gui::AfterGui()
{
    inPass = false;
    if (currentPass == this)
        currentPass = nullptr;
    std::vector<int> sizes;
    for (const Call& c : calls)
        if (c.isLabel)
            sizes.push_back(c.style.pixelSize());
    renderer->EnsureFonts(sizes);

    laidOut.clear();
    drawnTextures.clear();
    for (const Call& c : calls)
    {
        if (c.isLabel)
            laidOut.push_back(Layout(c.rect, c.text, c.style));
        else
            drawnTextures.push_back({c.rect, c.texture});
    }
    std::vector<UiQuad> quads;
    if (engine().HasScene())
        if (const UiSystem* ui = engine().scene().FindSystem<UiSystem>())
            quads = ui->DrawList();
    // Set before BeginFrame can fail, so the count also covers a frame that is not drawn.
    quadCount = static_cast<int>(quads.size());

    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    WatchWindow();
    if (!renderer->BeginFrame(w, h, engine().time.unscaledDeltaTime))
    {
        calls.clear();
        return;
    }
    // Canvases first (their y runs up from the bottom), then the pass's calls in order.
    ImDrawList* back = renderer->background();
    for (UiQuad& q : quads)
    {
        // Flips y to run down from the top: with h = 600, a quad at y 100 and 50 high spans 450 to
        // 500. The v coordinates are swapped below to match, so the upper edge gets uv.y +
        // uv.height.
        const ImVec2 p0(q.rect.x, h - (q.rect.y + q.rect.height));
        const ImVec2 p1(q.rect.x + q.rect.width, h - q.rect.y);
        const ImU32 col = ImGui::ColorConvertFloat4ToU32(ImVec4(q.color.r, q.color.g, q.color.b, q.color.a));
        if (!q.texture)
            back->AddRectFilled(p0, p1, col);
        else if (void* id = renderer->TextureId(q.texture))
            back->AddImage(id, p0, p1, ImVec2(q.uv.x, q.uv.y + q.uv.height), ImVec2(q.uv.x + q.uv.width, q.uv.y), col);
    }
    ImDrawList* front = renderer->foreground();
    // Two counters walk laidOut and drawnTextures in step with the queue: label, texture, label
    // uses laidOut[0], drawnTextures[0], laidOut[1]. The texture counter moves on even when
    // TextureId gives null, so a skipped texture does not shift the later ones.
    size_t label = 0, texture = 0;
    for (const Call& c : calls)
    {
        if (c.isLabel)
        {
            for (const Line& line : laidOut[label].lines)
                renderer->DrawText(front, c.style.pixelSize(), {line.rect.x, line.rect.y}, c.style.color, line.text);
            ++label;
        }
        else if (void* id = renderer->TextureId(drawnTextures[texture++].texture))
            front->AddImage(id, ImVec2(c.rect.x, c.rect.y), ImVec2(c.rect.x + c.rect.width, c.rect.y + c.rect.height),
                            ImVec2(0, 1), ImVec2(1, 0));
    }
    renderer->EndFrame();
    calls.clear();
}
} // namespace ft
