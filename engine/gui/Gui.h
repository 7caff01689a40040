#pragma once
// The immediate-mode GUI pass. Components call Gui::Label and Gui::DrawTexture from OnGui; the
// calls are collected between the frame's BeforeGui and AfterGui hooks, then laid out (lines
// broken and aligned with the real font's metrics) and drawn over the canvases with Dear ImGui.
// Headless the same layout happens and is kept for reading; nothing touches GL.
//
// GUI rectangles are pixels with the origin at the TOP left and y growing downwards, as in every
// immediate-mode GUI; canvases and touches use the bottom left instead.
#include "engine/gui/GuiStyle.h"
#include "engine/scene/FrameHooks.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class Texture;
class GuiRenderer;

class Gui : public EngineService
{
public:
    explicit Gui(Engine& engine);
    ~Gui() override;
    static Gui& Get(Engine& engine);

    /// After the scene's drawing and image effects.
    int Order() const override { return 1000; }
    void BeforeGui() override;
    void AfterGui() override;

    // The calls of the pass (valid inside OnGui).
    /// Text in a rectangle; "\n" starts a new line. The style is read at the call.
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style = DefaultLabelStyle());
    /// A texture stretched to fill the rectangle.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture);
    /// The style every label uses unless given another; changes stay in force, like a skin's.
    static GuiStyle& DefaultLabelStyle();
    /// Back to the built-in default label style (tests, a fresh start).
    static void ResetDefaultStyles();

    // What the last pass laid out (headless and windowed alike).
    struct Line
    {
        std::string text;
        Rect rect; ///< GUI pixels (top-left origin)
    };
    struct LaidOutLabel
    {
        Rect rect;
        std::string text;
        GuiStyle style;
        std::vector<Line> lines;
    };
    struct DrawnTexture
    {
        Rect rect;
        std::shared_ptr<Texture> texture;
    };
    const std::vector<LaidOutLabel>& labels() const { return laidOut; }
    const std::vector<DrawnTexture>& textures() const { return drawnTextures; }
    /// Canvas elements drawn under the labels in the last pass.
    int canvasQuads() const { return quadCount; }
    /// GPU bytes of the pass's own textures (font atlas, canvas pictures); 0 headless.
    size_t textureBytes() const;
    /// Lays out a label as the pass would, without drawing it.
    LaidOutLabel Layout(const Rect& rect, std::string_view text, const GuiStyle& style);

private:
    struct Call
    {
        bool isLabel = true;
        Rect rect;
        std::string text;
        GuiStyle style;
        std::shared_ptr<Texture> texture;
    };
    static Gui* Current(const char* what);

    void WatchWindow();

    std::unique_ptr<GuiRenderer> renderer;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool watchingWindow = false;
    std::vector<Call> calls;
    std::vector<LaidOutLabel> laidOut;
    std::vector<DrawnTexture> drawnTextures;
    int quadCount = 0;
    bool inPass = false;
};
} // namespace ft
