/*
 * Splits an impact into two steps: the contact callbacks only set hasHit, and OnUpdate then
 * destroys the object, however many contacts came before.
 */
#include "game/combat/ProjectileCollider.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
void ProjectileCollider::OnCollisionBegin(const Collision&) { hasHit = true; }

void ProjectileCollider::OnTriggerEnter(Collider& other)
{
    if (!other.gameObject().CompareTag("Player"))
        hasHit = true;
}

void ProjectileCollider::OnUpdate(float)
{
    if (hasHit)
        scene().Destroy(&gameObject());
}
} // namespace ft
