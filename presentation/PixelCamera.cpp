#include "presentation/PixelCamera.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace ft
{
void PixelCamera::Describe(TypeBuilder<PixelCamera>& type)
{
    type.Field("referenceHeight", &PixelCamera::referenceHeight).Field("pixelsPerUnit", &PixelCamera::pixelsPerUnit);
}

void PixelCamera::OnCreate()
{
    targetCamera = GetComponent<Camera>();
    if (!targetCamera)
        Log::Error("PixelCamera: '" + gameObject().Path() + "' has no Camera to draw the pixel image with");
}

void PixelCamera::OnUpdate(float)
{
    Fit(Screen::width(), Screen::height());
}

void PixelCamera::Fit(int screenWidth, int screenHeight)
{
    if (!targetCamera)
        return;
    // Level data may say anything: an image needs at least one pixel, and a unit at least one.
    const int reference = std::max(1, referenceHeight);
    const int perUnit = std::max(1, pixelsPerUnit);
    screenWidth = std::max(1, screenWidth);
    screenHeight = std::max(1, screenHeight);

    lowResHeight = reference;
    float orthographicSize = static_cast<float>(reference / 2) / static_cast<float>(perUnit);
    // A screen shorter than the image shows it at its own size, centred and cropped: the scale
    // never drops to 0.
    const int scaleBy = std::max(1, screenHeight / lowResHeight);
    shownHeight = lowResHeight * scaleBy;
    lowResWidth = std::max(1, screenWidth / scaleBy);
    shownWidth = lowResWidth * scaleBy;

    Camera& camera = *targetCamera;
    const float w = static_cast<float>(shownWidth) / static_cast<float>(screenWidth);
    const float h = static_cast<float>(shownHeight) / static_cast<float>(screenHeight);
    camera.rect = Rect{(1.0f - w) * 0.5f, (1.0f - h) * 0.5f, w, h};
    // The viewport is clipped to the screen; the view shrinks with it, so that what remains is
    // drawn at one image pixel per screen pixel rather than squeezed.
    if (shownHeight > screenHeight)
        orthographicSize *= static_cast<float>(screenHeight) / static_cast<float>(shownHeight);
    camera.orthographicSize = orthographicSize;
}

void PixelCamera::OnPostRender(RenderImage& source, RenderImage& destination)
{
    // The source is the camera's (screen-clipped) viewport; the small image is that divided by
    // the scale, which is the full low-resolution image unless the screen crops it.
    const int scaleBy = std::max(1, scale());
    const int w = std::max(1, std::min(lowResWidth, source.width() / scaleBy));
    const int h = std::max(1, std::min(lowResHeight, source.height() / scaleBy));
    RenderImage* low = RenderImage::GetTemporary(w, h);
    low->filterMode = FilterMode::Point;
    source.filterMode = FilterMode::Point;
    Graphics::Blit(source, *low);
    Graphics::Blit(*low, destination);
    RenderImage::ReleaseTemporary(low);
}
} // namespace ft
