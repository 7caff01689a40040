#pragma once
// The shaft of light over the ship: faint while towers are still on, so the player learns early
// where the way out is; strong once they are all off, to say "go there now". It sets its
// renderer's colour and leaves the look (shader, fading) to the material.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "game/mission/GameManager.h"

namespace ft
{
class ShipBeam : public Component
{
public:
    /// The mission manager it reads; the first one in the scene when not set. Level data.
    ComponentRef<GameManager> gameManager;
    /// Its colour (the alpha is set from the strengths below). Level data.
    Color color{0.45f, 1.0f, 0.6f, 1.0f};
    /// Strength (alpha) while towers are left, and once none are. Level data.
    float faintAlpha = 0.18f;
    float strongAlpha = 0.6f;

    /// Shining at full strength now: every tower is off and the game still goes on.
    bool strong() const;

    void OnStart() override;
    void OnUpdate(float dt) override;
    static void Describe(TypeBuilder<ShipBeam>& type);

private:
    void Show();
};
} // namespace ft
