#pragma once
// Where an element of a canvas sits: a rectangle placed against its parent's rectangle by anchors,
// a pivot, a size and a position, in canvas units (reference pixels before the canvas scaler).
// The object's local scale (x, y) scales the rectangle, and everything under it, about its pivot;
// its position and rotation play no part. Screen rectangles are pixels from the bottom left.
#include "engine/scene/Component.h"

namespace ft
{
/// How one element's own coordinates map to screen pixels: screen = offset + scale * local.
struct UiFrame
{
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    Vec2 ToScreen(Vec2 local) const { return offset + scale * local; }
    Vec2 ToLocal(Vec2 screen) const;
};

struct UiLayout
{
    /// The rectangle in the element's own coordinates (canvas units).
    Rect local;
    UiFrame frame;
    /// The rectangle on the screen, pixels from the bottom left.
    Rect screen;
};

class RectTransform : public Component
{
public:
    RectTransform() { hooks = 0; }

    /// Corners of the parent rectangle the element's corners are tied to (0..1 each way). Level data.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point of the element that anchoredPosition places and that scale is about (0..1).
    Vec2 pivot{0.5f, 0.5f};
    /// Size beyond the anchors' span; the whole size when both anchors coincide. Canvas units.
    Vec2 sizeDelta{100.0f, 100.0f};
    /// The pivot's offset from the anchors' reference point. Canvas units.
    Vec2 anchoredPosition{0.0f, 0.0f};

    static void Describe(TypeBuilder<RectTransform>& type);

    /// Laid out now against its parents (or, for a canvas root, the screen).
    UiLayout Layout() const;
    Rect ScreenRect() const { return Layout().screen; }
    /// The rectangle in its own coordinates: anchors span plus sizeDelta, placed by the pivot.
    Rect rect() const { return Layout().local; }
    /// The anchoredPosition that would put the pivot at a screen point.
    Vec2 ScreenPointToAnchoredPosition(Vec2 screenPoint) const;
    /// Stretches to fill the parent (anchors 0..1, no size beyond them, centred).
    void StretchToParent();

private:
    /// The parent's layout: another rectangle, a canvas, or the bare screen.
    UiLayout ParentLayout() const;
};

/// The layout of whatever object `t` is: its RectTransform's, else its parent's (recursively).
UiLayout LayoutOf(const Transform& t);
/// The whole screen as one layout (scale 1).
UiLayout ScreenLayout();
} // namespace ft
