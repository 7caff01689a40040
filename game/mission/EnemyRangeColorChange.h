#pragma once
// Makes an enemy's sight range readable: its body glows as the player comes near it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace ft
{
class Material;

/// Sets "_IlluminValue" of the body's own material: 1 while the player is within the agent's
/// sight distance, fading linearly to 0 at `distanceFalloff` beyond it.
class EnemyRangeColorChange : public Component
{
public:
    /// Metres beyond the sight distance over which the glow fades out. Level data.
    float distanceFalloff = 15.0f;

    void OnCreate() override;
    void OnUpdate(float dt) override;
    /// The glow for a player `distance` metres away (1 full, 0 none).
    float GlowAt(float distance) const;

    static void Describe(TypeBuilder<EnemyRangeColorChange>& type);

private:
    float fullGlowDistance = 0.0f;
    float noGlowDistance = 0.0f;
    std::shared_ptr<Material> bodyMaterial;
    TransformRef playerTransform;
};
} // namespace ft
