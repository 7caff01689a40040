#pragma once
// How the immediate-mode pass draws a label: size, alignment within its rectangle, colour, wrapping.
#include "engine/math/Math.h"

namespace ft
{
enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct GuiStyle
{
    /// Text height in pixels; 0 uses defaultFontSize.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color color = Color::White();
    /// Lines longer than the rectangle's width break between words.
    bool wordWrap = true;

    static constexpr int defaultFontSize = 16;
    int pixelSize() const { return fontSize > 0 ? fontSize : defaultFontSize; }
    bool operator==(const GuiStyle&) const = default;
};
} // namespace ft
