#pragma once
// The spaceship's trigger volume: the way out once every tower is off.
#include "engine/scene/Component.h"
#include "game/mission/GameManager.h"

namespace ft
{
/// Wins the game when the player boards with all towers off; otherwise reminds the player of them.
class SpaceShipCheck : public Component
{
public:
    /// The mission manager to report to. Level data.
    ComponentRef<GameManager> gameManger;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<SpaceShipCheck>& type);
};
} // namespace ft
