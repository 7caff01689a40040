/*
 * Logs each damage message with the amount received, then takes that amount off the player's
 * health through the shared step.
 */
#include "game/mission/PlayerStats.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/mission/HealthLog.h"

namespace ft
{
void PlayerStats::Describe(TypeBuilder<PlayerStats>& type)
{
    type.Field("health", &PlayerStats::health)
        .Handler("Damage", &PlayerStats::Damage)
        .Handler("SubtractHealth", &PlayerStats::SubtractHealth);
}

void PlayerStats::Damage(float damage)
{
    Log::Info("Got hit with " + FormatNumber(damage) + " damage points");
    SubtractHealth(damage);
}

// The result is dropped: reaching 0 has no effect here beyond the logged warning.
void PlayerStats::SubtractHealth(float amount) { SubtractHealthAndLog(health, amount, "Health is now: ", "You're Dead!"); }
} // namespace ft
