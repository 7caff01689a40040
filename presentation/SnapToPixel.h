#pragma once
// Keeps the pixel-art camera on whole image pixels, so that still scenery does not shimmer as
// the camera glides.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ft
{
class PixelCamera;

/// On the object the camera follows, with the PixelCamera on it or below it: late each frame
/// the camera takes this object's position cut toward zero to a multiple of one image pixel in
/// x and y.
class SnapToPixel : public Component
{
public:
    void OnStart() override;
    void OnLateUpdate(float dt) override;

private:
    ComponentRef<PixelCamera> pixelCamera;
    float unitSize = 1.0f;
};
} // namespace ft
