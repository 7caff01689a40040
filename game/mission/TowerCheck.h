#pragma once
// One of the four towers: the player switches it off by walking into its trigger volume.
#include "engine/scene/Component.h"

namespace ft
{
/// Switches the tower off on the player's first entry: it glows, and the mission manager above it
/// counts it.
class TowerCheck : public Component
{
public:
    /// Shader of a switched-off tower.
    static constexpr const char* switchedOffShader = "Self-Illumin/Diffuse";

    /// The tower has been switched off. Level data.
    bool towerTriggerComplete = false;

    void OnTriggerEnter(Collider& other) override;
    /// Switches the tower off and reports it upward. Every call counts one tower.
    void SetTowerTrigger();

    static void Describe(TypeBuilder<TowerCheck>& type);
};
} // namespace ft
