#pragma once
// The scene's ambient light and distance fog. Without one in the level, the defaults below
// apply; with several, the first enabled one counts.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {
class RenderSettings : public Component
{
public:
    /// Light from the sky: what reaches surfaces facing up, and (blended by facing) all others.
    /// Level data.
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    /// Light bounced off the ground: what reaches surfaces facing down. Unset (alpha 0, the
    /// default) it is ambientLight, which lights every facing alike.
    Color ambientGroundLight{0.0f, 0.0f, 0.0f, 0.0f};
    /// The sky is drawn as a gradient from the fog colour at the horizon to skyTopColor above,
    /// instead of the camera's flat clear colour.
    bool skyGradient = false;
    Color skyTopColor{0.3f, 0.52f, 0.85f, 1.0f};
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
