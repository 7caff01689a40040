/*
 * Rolls damage for an attack record and checks that it has a target, reporting to the log when
 * either can't be done.
 */
#include "game/combat/AttackRolls.h"

#include "ai/behaviours/AttackData.h"
#include "ai/behaviours/AttackState.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace ft
{
std::optional<float> RollAttackDamage(const AttackData& attackData, std::string_view who)
{
    if (!attackData.attackState)
    {
        Log::Error(std::string(who) + ": the attack record has no attack state to roll the damage from");
        return std::nullopt;
    }
    const float damage = attackData.damage();
    // Damage 10 with a spread of 3 rolls between 7 and 13.
    const float spread = attackData.plusOrMinusDamage();
    return Random::Range(damage - spread, damage + spread);
}

bool HasAttackTarget(const AttackData& attackData)
{
    if (attackData.target)
        return true;
    // The name stays empty when the attack state is gone or its object has no parent; the warning
    // is still logged and the result is still false.
    std::string agentName;
    if (const AttackState* state = attackData.attackState.get())
        if (Transform* parent = state->transform().parent())
            agentName = parent->gameObject().name;
    Log::Warning("attackData.target is null, you may want to have a NoPlayerInSight trigger on the AI '" +
                 agentName + "'");
    return false;
}
} // namespace ft
