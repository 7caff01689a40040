/*
 * Takes one hit off a health value that the caller owns, and tells the caller through the result
 * whether the value is now at zero.
 */
#include "game/mission/HealthLog.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"

#include <charconv>

namespace ft
{
bool SubtractHealthAndLog(float& health, float amount, std::string_view healthPrefix, std::string_view zeroWarning)
{
    health -= amount;
    if (health <= 0.0f)
    {
        // With health 10 and amount 25 the difference is -15, stored as 0.
        health = 0.0f;
        Log::Warning(zeroWarning);
        return true;
    }
    Log::Info(std::string(healthPrefix) + FormatNumber(health));
    return false;
}
} // namespace ft
