#pragma once
// The record an attack state hands to the game's attack component each time an attack lands. It is
// copied into the message; damage figures are read from the attack state when asked for, so a
// receiver that keeps the record sees the designer's current values.
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace ft
{
class Novras;
class AttackState;
class Transform;

struct AttackData
{
    /// The attacking agent.
    ComponentRef<Novras> fsm;
    /// The attack state that fired.
    ComponentRef<AttackState> attackState;
    /// What this attack is aimed at; may be none.
    TransformRef target;

    AttackData() = default;
    AttackData(Novras* attacker, AttackState* state, Transform* attackTarget);

    /// The attack state's base damage, health points; 0 once the state is gone.
    float damage() const;
    /// The attack state's damage spread either way, health points; 0 once the state is gone.
    float plusOrMinusDamage() const;
};
} // namespace ft
