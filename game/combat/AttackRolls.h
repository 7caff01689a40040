#pragma once
// What the attack components and the enemy's projectile share: the damage roll of an attack record
// and the check that an attack has something to aim at.
#include <optional>
#include <string_view>

namespace ft
{
struct AttackData;

/// A uniform amount in [damage - plusOrMinusDamage, damage + plusOrMinusDamage], both ends included,
/// from the game's one random source. None (after an error naming `who`) when the record's attack
/// state is gone or was never set: there is nothing to roll from.
std::optional<float> RollAttackDamage(const AttackData& attackData, std::string_view who);

/// True when the record has a target; otherwise warns that the agent probably lacks a
/// NoPlayerInSight trigger, naming the agent by the parent of its attack state's object.
bool HasAttackTarget(const AttackData& attackData);
} // namespace ft
