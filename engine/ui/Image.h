#pragma once
// A picture on a canvas: a sprite (or a plain colour) filling its RectTransform, tinted by a
// colour. Filled images show only a part (meters); raycast targets catch pointers.
#include "engine/scene/Component.h"

#include <memory>

namespace ft
{
class Texture;
class RectTransform;

class Image : public Component
{
public:
    Image() { hooks = 0; }

    enum class Type
    {
        Simple, ///< the whole sprite over the whole rectangle
        Filled  ///< the first fillAmount of it, along fillMethod from fillOrigin
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical
    };

    /// The picture; none draws a plain rectangle of `color`. Level data.
    std::shared_ptr<Texture> sprite;
    Color color = Color::White();
    /// Takes pointer events (even when fully transparent). Level data.
    bool raycastTarget = true;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0: from the left (or bottom), 1: from the right (or top).
    int fillOrigin = 0;
    /// Share shown by a Filled image, 0..1.
    float fillAmount = 1.0f;

    /// Multiplies `color` when drawn (a button's pressed look); not level data.
    Color tint = Color::White();

    static void Describe(TypeBuilder<Image>& type);
    void OnCreate() override;

    /// The RectTransform on this object (added when missing).
    RectTransform& rectTransform();
    /// The colour it is drawn with.
    Color drawColor() const;
    /// The drawn part of a screen rectangle and its texture coordinates (u0, v0, u1, v1 as a rect).
    void FilledArea(const Rect& screen, Rect& drawn, Rect& uv) const;
};
} // namespace ft
