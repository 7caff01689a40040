/*
 * Supplies what is needed to draw a picture on a canvas: a RectTransform, the colour after
 * tinting, and the part of the rectangle and sprite that a fill leaves visible.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace ft
{
void Image::Describe(TypeBuilder<Image>& type)
{
    type.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount);
}

void Image::OnCreate() { rectTransform(); }

RectTransform& Image::rectTransform()
{
    if (auto* rt = GetComponent<RectTransform>())
        return *rt;
    return gameObject().AddComponent<RectTransform>();
}

Color Image::drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

void Image::FilledArea(const Rect& screen, Rect& drawn, Rect& uv) const
{
    // Both results are set for a Simple image too. drawn must not be the same object as screen,
    // which is read again below.
    drawn = screen;
    uv = {0.0f, 0.0f, 1.0f, 1.0f};
    if (type != Type::Filled)
        return;
    const float f = math::Clamp01(fillAmount);
    // Values other than 1 count as 0.
    const bool fromEnd = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal)
    {
        // The sprite is cropped by the same share, not squeezed. A rectangle at x 100, 200 wide,
        // filled 0.25 from the end gives x 250 and width 50, with uv.x 0.75 and uv.width 0.25.
        drawn.width = screen.width * f;
        uv.width = f;
        if (fromEnd)
        {
            drawn.x = screen.x + screen.width - drawn.width;
            uv.x = 1.0f - f;
        }
    }
    else
    {
        drawn.height = screen.height * f;
        uv.height = f;
        if (fromEnd)
        {
            drawn.y = screen.y + screen.height - drawn.height;
            uv.y = 1.0f - f;
        }
    }
}
} // namespace ft
