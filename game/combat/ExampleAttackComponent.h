#pragma once
// The agent's weapon for the attack state's messages: `MeleeAttack` hurts the target at once,
// `RangedAttack` throws a projectile that carries the attack record and rolls its damage on impact.
#include "engine/scene/Component.h"

#include <string>

namespace ft
{
struct AttackData;

class ExampleAttackComponent : public Component
{
public:
    /// What a ranged attack spawns: carries an ExampleProjectile and a rigid body. Level data.
    ObjectRef projectilePrefab;
    /// Where projectiles spawn, position and rotation. Level data.
    TransformRef launchPointWeapon;
    /// Height above the target's origin that projectiles are aimed at, metres. Level data.
    float aimMetersAboveTarget = 1.5f;

    /// Sends "Damage" with a rolled amount to the target's object.
    void MeleeAttack(AttackData attackData);
    /// Spawns a projectile at the launch point and throws it at the target.
    void RangedAttack(AttackData attackData);

    /// Note the projectile's name, so an attack after it is gone can say which one it was.
    void OnCreate() override;
    void OnStart() override;

    static void Describe(TypeBuilder<ExampleAttackComponent>& type);

private:
    void NoteProjectile();
    std::string projectileName;
};
} // namespace ft
