#pragma once
// How big a canvas unit is on the screen: fixed, or scaled so that a layout made for a reference
// resolution keeps its proportions on any screen.
#include "engine/scene/Component.h"

namespace ft
{
class CanvasScaler : public Component
{
public:
    CanvasScaler() { hooks = 0; }

    enum class ScaleMode
    {
        ConstantPixelSize,  ///< one canvas unit is scaleFactor pixels
        ScaleWithScreenSize ///< canvas units follow the screen against referenceResolution
    };
    enum class ScreenMatchMode
    {
        MatchWidthOrHeight, ///< blend of width and height ratios, by matchWidthOrHeight
        Expand,             ///< the smaller ratio: the whole reference area stays on screen
        Shrink              ///< the larger ratio: the reference area fills the screen
    };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// Pixels per canvas unit with ConstantPixelSize. Level data.
    float scaleFactor = 1.0f;
    /// The screen size the layout was made for (ScaleWithScreenSize). Level data.
    Vec2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 follows the width, 1 the height, between them a blend (in log space). Level data.
    float matchWidthOrHeight = 0.0f;

    static void Describe(TypeBuilder<CanvasScaler>& type);

    /// Pixels per canvas unit on a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};
} // namespace ft
