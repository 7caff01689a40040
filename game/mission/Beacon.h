#pragma once
// A lamp that tells the player where to go: it glows and pulses while what it marks is still to do,
// and goes dark once it is done. On a tower's child it goes dark when that tower is switched off;
// with no tower (the ship's) it stays lit.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft
{
class TowerCheck;

class Beacon : public Component
{
public:
    /// The tower it marks; the nearest TowerCheck above it when not set. Level data.
    ComponentRef<TowerCheck> tower;
    /// Lit colour and glow. Level data.
    Color litColor{1.0f, 0.25f, 0.15f, 1.0f};
    float litGlow = 1.6f;
    /// Colour once its tower is off (the glow is gone then). Level data.
    Color darkColor{0.12f, 0.12f, 0.14f, 1.0f};
    /// Seconds per pulse while lit; 0 holds it steady. Level data.
    float pulsePeriod = 1.2f;

    /// Lit now (its tower, if any, not yet switched off).
    bool lit() const;

    void OnStart() override;
    void OnUpdate(float dt) override;
    static void Describe(TypeBuilder<Beacon>& type);

private:
    void Show();
    float phase = 0.0f;
};
} // namespace ft
