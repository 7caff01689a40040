#pragma once
// The sun: a directional light shining along its object's forward axis.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft {
class Light : public Component
{
public:
    /// Colour of the sunlight. Level data.
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    /// Brightness multiplier of `color`. Level data.
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Light>& type);
};
} // namespace ft
