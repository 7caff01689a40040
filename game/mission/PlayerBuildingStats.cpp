/*
 * Takes damage for a building through the shared health step and, when that reports zero, starts a
 * routine that shakes the building, lowers it and finally destroys it.
 */
#include "game/mission/PlayerBuildingStats.h"

#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/mission/HealthLog.h"

namespace ft
{
void PlayerBuildingStats::Describe(TypeBuilder<PlayerBuildingStats>& type)
{
    type.Field("health", &PlayerBuildingStats::health)
        .Handler("Damage", &PlayerBuildingStats::Damage)
        .Handler("SubtractHealth", &PlayerBuildingStats::SubtractHealth);
}

void PlayerBuildingStats::Damage(float damage)
{
    Log::Info("Building hit with " + FormatNumber(damage) + " damage points");
    SubtractHealth(damage);
}

void PlayerBuildingStats::SubtractHealth(float amount)
{
    if (SubtractHealthAndLog(health, amount, "Building health is now: ", "Building destroyed!"))
        StartRoutine(Collapse());
}

// Each round takes three frames and its side moves cancel out, so 100 rounds last 300 frames and
// lower the building by 100 x 0.03 = 3 units. The pace follows the frame rate, not seconds.
Routine PlayerBuildingStats::Collapse()
{
    // Untagged, the enemies' target finding drops the building at its next refresh.
    gameObject().tag = "Untagged";
    Transform& body = transform();
    for (int i = 0; i < collapseShakes; ++i)
    {
        // World space, so the shake and the sinking keep their directions however the building is
        // turned.
        body.Translate({shakeDistance, 0.0f, 0.0f}, Space::World);
        co_await NextFrame{};
        body.Translate({-shakeDistance, 0.0f, 0.0f}, Space::World);
        co_await NextFrame{};
        body.Translate({0.0f, -sinkPerShake, 0.0f}, Space::World);
        co_await NextFrame{};
    }
    // Last step, because it destroys the very object this routine works on.
    scene().Destroy(&gameObject());
}
} // namespace ft
