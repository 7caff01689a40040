#include "game/mission/HealthLog.h"

#include "engine/core/Log.h"

#include <charconv>

namespace ft
{
std::string HealthText(float value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool SubtractHealthAndLog(float& health, float amount, std::string_view healthPrefix, std::string_view zeroWarning)
{
    health -= amount;
    if (health <= 0.0f)
    {
        health = 0.0f;
        Log::Warning(zeroWarning);
        return true;
    }
    Log::Info(std::string(healthPrefix) + HealthText(health));
    return false;
}
} // namespace ft
