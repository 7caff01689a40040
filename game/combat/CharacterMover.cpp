/*
 * Builds up falling speed each frame and hands the resulting step to a character controller found
 * at start.
 */
#include "game/combat/CharacterMover.h"

#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void CharacterMover::Describe(TypeBuilder<CharacterMover>& type) { type.Field("gravity", &CharacterMover::gravity); }

void CharacterMover::OnStart()
{
    // A controller on the same object wins over one on a parent.
    CharacterController* found = GetComponent<CharacterController>();
    if (!found)
        found = GetComponentInParent<CharacterController>();
    controller = found;
}

void CharacterMover::OnUpdate(float dt)
{
    // Velocity changes before the move, so the new speed counts at once: from rest, gravity 20 and
    // dt 0.05 give -1 and a step of -0.05.
    velocity.y -= gravity * dt;
    CharacterController* moved = controller.get();
    if (!moved)
    {
        if (!reportedMissing)
            Log::Error("CharacterMover on '" + gameObject().Path() + "': no CharacterController to move");
        reportedMissing = true;
        return;
    }
    moved->Move(velocity * dt);
}
} // namespace ft
