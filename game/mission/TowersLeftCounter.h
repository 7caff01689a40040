#pragma once
// The HUD's reminder of the mission: "Towers left: N" in the top-left corner once the opening
// messages have gone (or as soon as a tower is switched off), "Go to the ship!" when none are
// left; hidden once the game is won or lost.
#include "engine/scene/Component.h"
#include "game/mission/GameManager.h"

#include <memory>
#include <string>

namespace ft
{
class Texture;

class TowersLeftCounter : public Component
{
public:
    /// The mission manager it reads; the first one in the scene when not set. Level data.
    ComponentRef<GameManager> gameManager;
    /// Seconds of play before it shows: the opening messages' time. Level data.
    float showAfterSeconds = 2.0f * static_cast<float>(GameManager::labelSeconds);

    /// What it shows now ("" while hidden).
    std::string Text() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnGui() override;
    static void Describe(TypeBuilder<TowersLeftCounter>& type);

private:
    float elapsed = 0.0f;
    std::shared_ptr<Texture> backing;
};
} // namespace ft
