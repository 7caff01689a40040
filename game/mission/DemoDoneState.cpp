/*
 * Ends the game through the GameManager as soon as Init runs; the state's other callbacks do no
 * work.
 */
#include "game/mission/DemoDoneState.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

namespace ft
{
void DemoDoneState::Describe(TypeBuilder<DemoDoneState>& type)
{
    type.Base<BaseState>().Field("gameManager", &DemoDoneState::gameManager);
}

void DemoDoneState::Init(Novras&)
{
    // A manager set in the level wins; otherwise the one found in the scene is kept for later
    // calls.
    if (!gameManager)
        gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager)
    {
        Log::Error("DemoDoneState on '" + gameObject().Path() + "': no GameManager in the scene to end the game");
        return;
    }
    gameManager->GameOver();
}

bool DemoDoneState::Reason(Novras&) { return true; }

void DemoDoneState::Action(Novras&) {}

void DemoDoneState::StateEnded(Novras&) {}
} // namespace ft
