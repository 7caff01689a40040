/*
 * Turns the player's entry into a one-time switch-off: the flag is set, the renderer gets another
 * shader, and a message travels up the hierarchy to be counted.
 */
#include "game/mission/TowerCheck.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void TowerCheck::Describe(TypeBuilder<TowerCheck>& type)
{
    type.Field("towerTriggerComplete", &TowerCheck::towerTriggerComplete)
        .Handler("SetTowerTrigger", &TowerCheck::SetTowerTrigger);
}

void TowerCheck::OnTriggerEnter(Collider& other)
{
    // The flag is tested here and not in SetTowerTrigger, so a tower whose level data sets it
    // ignores the player, while a direct "SetTowerTrigger" message still goes through.
    if (!towerTriggerComplete && other.CompareTag("Player"))
        SetTowerTrigger();
}

void TowerCheck::SetTowerTrigger()
{
    towerTriggerComplete = true;
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer)
    {
        Log::Error("TowerCheck: '" + gameObject().Path() + "' has no Renderer to show the tower switched off");
        return;
    }
    // The renderer's own copy: towers that share the material asset keep their look.
    renderer->material()->SetShader(Shader::Find(switchedOffShader));
    // Reaches the GameManager on an ancestor, whose handler raises the count and queues the
    // matching label.
    Messages::SendUpwards(gameObject(), "TowerDeactivated");
}
} // namespace ft
