#pragma once
// The enemy's thrown shot: explodes on its first contact and, when the contact is with a trigger
// volume (a hit zone), sends "Damage" to what it touched. Gone after 10 s if it touches nothing.
#include "ai/behaviours/AttackData.h"
#include "engine/scene/Component.h"

namespace ft
{
class ExampleProjectile : public Component
{
public:
    /// Spawned where the projectile ends. Level data.
    ObjectRef explosionPrefab;
    /// The attack that launched it; set by the ranged attack right after spawning.
    AttackData attackData;
    /// Damage sent to a hit object that is not tagged "Player". Level data.
    float playerShootingDamage = 0.0f;

    void OnCreate() override;
    void OnCollisionBegin(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<ExampleProjectile>& type);

private:
    void Explode();
    /// Seconds a projectile flies when it touches nothing.
    static constexpr float lifetime = 10.0f;
    bool exploded = false;
};
} // namespace ft
