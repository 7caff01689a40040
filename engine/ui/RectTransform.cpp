/*
 * Computes where interface rectangles lie, in canvas units and in pixels. Layout asks for the
 * parent's layout, which climbs the hierarchy until it meets a root canvas or runs out of parents
 * and uses the screen. Nothing is cached, so a changed anchor or scale shows in the next call, and
 * each call costs the whole climb. ScreenPointToAnchoredPosition runs the same anchor arithmetic
 * backwards.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace ft
{
Vec2 UiFrame::ToLocal(Vec2 screen) const
{
    // An axis scaled to nothing has no inverse; it maps to 0 instead of infinity.
    auto inv = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
    return (screen - offset) * Vec2(inv(scale.x), inv(scale.y));
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type)
{
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

UiLayout ScreenLayout()
{
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {{0.0f, 0.0f, w, h}, {}, {0.0f, 0.0f, w, h}};
}

UiLayout LayoutOf(const Transform& t)
{
    if (const auto* rt = t.gameObject().GetComponent<RectTransform>())
        return rt->Layout();
    // Reached only without a RectTransform; otherwise Layout makes this check itself.
    if (const auto* canvas = t.gameObject().GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->RootLayout();
    // A plain object in between passes its parent's rectangle through unchanged.
    return t.parent() ? LayoutOf(*t.parent()) : ScreenLayout();
}

UiLayout RectTransform::ParentLayout() const
{
    const Transform* parent = transform().parent();
    return parent ? LayoutOf(*parent) : ScreenLayout();
}

UiLayout RectTransform::Layout() const
{
    // A root canvas fills the screen, whatever its own anchors say.
    if (const auto* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return canvas->RootLayout();
    const UiLayout parent = ParentLayout();
    const Rect& p = parent.local;
    const Vec2 pMin{p.x, p.y}, pSize{p.width, p.height};
    const Vec2 aMin = pMin + anchorMin * pSize;
    const Vec2 aMax = pMin + anchorMax * pSize;
    // sizeDelta adds to the span between the anchors: anchors 0 and 1 in a parent 800 wide with
    // -20 give 780. Where the anchors coincide it is the size itself.
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // In a parent 800 wide with anchors and pivot at 0.5, a width of 100 puts the pivot at 400 and
    // the corner at 350.
    const Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 corner = pivotPoint - pivot * size;

    // Scaling about the pivot: own coordinates are the parent's, stretched around pivotPoint.
    const Vec3& s3 = transform().localScale();
    const Vec2 s{s3.x, s3.y};
    UiLayout l;
    l.local = {corner.x, corner.y, size.x, size.y};
    l.frame.scale = parent.frame.scale * s;
    // Keeps the pivot in place: with pivot 400, s = 2 and a plain parent frame the offset is -400,
    // so 400 stays at 400 and 450 goes to 500.
    l.frame.offset = parent.frame.offset + parent.frame.scale * (pivotPoint * (Vec2(1.0f) - s));
    Vec2 a = l.frame.ToScreen(corner);
    Vec2 b = l.frame.ToScreen(corner + size);
    // A negative scale swaps the corners; the minimum and absolute values keep the rectangle's
    // size positive.
    l.screen = {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    return l;
}

Vec2 RectTransform::ScreenPointToAnchoredPosition(Vec2 screenPoint) const
{
    const UiLayout parent = ParentLayout();
    const Rect& p = parent.local;
    const Vec2 pMin{p.x, p.y}, pSize{p.width, p.height};
    const Vec2 aMin = pMin + anchorMin * pSize;
    const Vec2 aMax = pMin + anchorMax * pSize;
    // Layout's pivotPoint solved for anchoredPosition. Own scale plays no part, since scaling
    // leaves the pivot where it is.
    return parent.frame.ToLocal(screenPoint) - (aMin + (aMax - aMin) * pivot);
}

// Overwrites the pivot as well as the anchors; the transform's scale is left alone.
void RectTransform::StretchToParent()
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0.0f, 0.0f};
    anchoredPosition = {0.0f, 0.0f};
}
} // namespace ft
