#include "presentation/SnapToPixel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "presentation/PixelCamera.h"

#include <algorithm>
#include <cmath>

namespace ft
{
void SnapToPixel::OnStart()
{
    pixelCamera = GetComponentInChildren<PixelCamera>();
    if (!pixelCamera)
    {
        Log::Error("SnapToPixel: '" + gameObject().Path() + "' has no PixelCamera on it or below it to snap");
        return;
    }
    unitSize = 1.0f / static_cast<float>(std::max(1, pixelCamera->pixelsPerUnit));
}

void SnapToPixel::OnLateUpdate(float)
{
    if (!pixelCamera)
        return;
    const Vec3 p = transform().position();
    // fmod keeps the sign of p, so both sides of zero are cut toward it.
    pixelCamera->transform().SetPosition({p.x - std::fmod(p.x, unitSize), p.y - std::fmod(p.y, unitSize), p.z});
}
} // namespace ft
