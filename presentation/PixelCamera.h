#pragma once
// The pixel-art look: the camera draws into a small image of a fixed height, shown on screen
// scaled up by a whole number with crisp (nearest) pixels, centred with borders.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ft
{
class Camera;

class PixelCamera : public Component
{
public:
    /// Height of the low-resolution image in pixels. Level data.
    int referenceHeight = 180;
    /// Image pixels per world unit (the orthographic scale). Level data.
    int pixelsPerUnit = 32;

    void OnCreate() override;
    void OnUpdate(float dt) override;
    void OnPostRender(RenderImage& source, RenderImage& destination) override;

    /// Sizes the image, the orthographic view and the viewport for a screen of that size.
    void Fit(int screenWidth, int screenHeight);

    /// The low-resolution image and its size on screen, as last fitted.
    int imageWidth() const { return lowResWidth; }
    int imageHeight() const { return lowResHeight; }
    int displayWidth() const { return shownWidth; }
    int displayHeight() const { return shownHeight; }
    /// The whole number each image pixel is scaled by (at least 1).
    int scale() const { return lowResWidth > 0 ? shownWidth / lowResWidth : 0; }

    static void Describe(TypeBuilder<PixelCamera>& type);

private:
    int lowResWidth = 0;
    int lowResHeight = 0;
    int shownWidth = 0;
    int shownHeight = 0;
    ComponentRef<Camera> targetCamera;
};
} // namespace ft
