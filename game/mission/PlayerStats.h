#pragma once
// The player's health: counts the damage that reaches the player and logs it.
#include "engine/scene/Component.h"

namespace ft
{
/// The player's health points. Reaching zero is only logged; the mission decides the loss.
class PlayerStats : public Component
{
public:
    /// Current health points. Level data.
    float health = 100.0f;

    /// The "Damage" message: logs the hit, then subtracts it.
    void Damage(float damage);
    /// Health goes down by `amount` (a negative amount heals); at 0 or below it is set to 0.
    void SubtractHealth(float amount);

    static void Describe(TypeBuilder<PlayerStats>& type);
};
} // namespace ft
