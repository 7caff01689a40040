/*
 * Stores references to attacker, state and target, and resolves the state again on every damage
 * query, so a kept record yields 0 instead of reading a destroyed state.
 */
#include "ai/behaviours/AttackData.h"

#include "ai/behaviours/AttackState.h"
#include "ai/core/Novras.h"

namespace ft
{
AttackData::AttackData(Novras* attacker, AttackState* state, Transform* attackTarget)
    : fsm(attacker), attackState(state), target(attackTarget)
{
}

float AttackData::damage() const
{
    const AttackState* state = attackState.get();
    return state ? state->attackDamage : 0.0f;
}

float AttackData::plusOrMinusDamage() const
{
    const AttackState* state = attackState.get();
    return state ? state->plusOrMinusDamage : 0.0f;
}
} // namespace ft
