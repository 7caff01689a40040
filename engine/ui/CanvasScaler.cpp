/*
 * Works out how many pixels one canvas unit covers, either as a fixed number or from the ratios of
 * the screen to the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace ft
{
void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& type)
{
    type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const
{
    // Callers divide by the result, so a fixed scale of zero or less is raised to this.
    constexpr float smallest = 1e-4f;
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return std::max(smallest, scaleFactor);
    // Sizes below 1 count as 1, which rules out a division by zero here and log2(0) below.
    float rw = std::max(1.0f, referenceResolution.x);
    float rh = std::max(1.0f, referenceResolution.y);
    float wr = std::max(1.0f, screenWidth) / rw;
    float hr = std::max(1.0f, screenHeight) / rh;
    switch (screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(wr, hr);
    case ScreenMatchMode::Shrink:
        return std::max(wr, hr);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending the logarithms keeps a half-and-half match fair: a screen twice as wide and half
    // as high as the reference scales by 1, not by 1.25.
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Reference 800 x 600, screen 1600 x 600: the ratios are 2 and 1, and m = 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(math::LerpUnclamped(std::log2(wr), std::log2(hr), m));
}
} // namespace ft
