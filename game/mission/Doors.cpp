#include "game/mission/Doors.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void Doors::OnTriggerEnter(Collider& other)
{
    // Opened doors stay open; a switched-off component ignores later entries.
    if (!enabled() || !other.CompareTag("Player"))
        return;
    Animator* animator = GetComponent<Animator>();
    if (!animator)
    {
        Log::Error("Doors: '" + gameObject().Path() + "' has no Animator to open the door with");
        return;
    }
    animator->Play(openState);
    SetEnabled(false);
}
} // namespace ft
