#pragma once
// The canvases of one scene: their elements in draw order, hit tests, and the pointer event
// system. Each frame, right after input is polled, every finger and mouse button is turned into
// pointer events for the top-most raycast target under it; a pointer keeps talking to the object
// it pressed until it lifts, wherever it moves.
#include "engine/scene/FrameHooks.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

#include <map>
#include <memory>
#include <vector>

namespace ft
{
class Canvas;
class Image;
class Texture;
class GameObject;

/// One element to draw: pixels from the bottom left, texture coordinates (v up), colour.
struct UiQuad
{
    Rect rect;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    Color color;
    std::shared_ptr<Texture> texture; ///< null: a plain colour
    ComponentRef<Image> image;
};

class UiSystem : public SceneSystem
{
public:
    explicit UiSystem(Scene& scene);

    /// Pointer events go out after input is polled and before any update.
    void BeginFrame() override;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    /// Every visible image of every root canvas, laid out now, in draw order (last on top).
    std::vector<UiQuad> DrawList() const;
    /// The top-most raycast target under a screen point, or null.
    Image* Raycast(Vec2 screenPoint) const;

    /// Pixels a pointer must move before a drag begins (unless its handler switched it off).
    float dragThreshold = 10.0f;
    /// Pointers currently pressed on the canvas (fingers and mouse buttons).
    int pressedPointers() const { return static_cast<int>(pointers.size()); }

private:
    struct Pointer
    {
        PointerEventData data;
        ObjectRef press; // receives up (and click when released over it)
        ObjectRef drag;  // receives begin drag, drag and end drag
    };
    std::vector<Canvas*> RootCanvases() const;
    /// Active, enabled images of each root canvas in hierarchy order.
    std::vector<Image*> Images() const;
    void Press(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Release(int id, Vec2 position, bool canceled);

    std::vector<ComponentRef<Canvas>> canvases;
    std::map<int, Pointer> pointers;
};
} // namespace ft
