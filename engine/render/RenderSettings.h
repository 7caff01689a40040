#pragma once
// The scene's ambient light and distance fog. Without one in the level, the defaults below
// apply; with several, the first enabled one counts.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {
class RenderSettings : public Component
{
public:
    /// Light reaching every surface, whatever its facing. Level data.
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    bool fog = true;
    /// Fog takes the camera's sky colour, so far things fade into the sky.
    bool fogFromSky = true;
    /// Used when fogFromSky is false.
    Color fogColor{0.55f, 0.74f, 0.92f, 1.0f};
    /// Linear fog: clear up to the start distance, fully fogged at the end (world units).
    float fogStartDistance = 60.0f;
    float fogEndDistance = 350.0f;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<RenderSettings>& type);
};
} // namespace ft
