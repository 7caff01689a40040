/*
 * Reacts to the player entering the volume by asking the mission manager for the tower count, then
 * either wins the game or queues a reminder.
 */
#include "game/mission/SpaceShipCheck.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void SpaceShipCheck::Describe(TypeBuilder<SpaceShipCheck>& type)
{
    type.Field("gameManger", &SpaceShipCheck::gameManger);
}

void SpaceShipCheck::OnTriggerEnter(Collider& other)
{
    if (!other.CompareTag("Player"))
        return;
    if (!gameManger)
    {
        Log::Error("SpaceShipCheck: '" + gameObject().Path() + "' has no gameManger to report the player's arrival to");
        return;
    }
    // Entering again is handled by the manager: Win ignores a game already won or lost, and
    // QueueLabel drops messages after a loss.
    if (gameManger->AllTowersDeactivated())
        gameManger->Win();
    else
        gameManger->QueueLabel("You need to deactivate all towers before leaving!");
}
} // namespace ft
