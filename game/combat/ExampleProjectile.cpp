#include "game/combat/ExampleProjectile.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/AttackRolls.h"

#include <optional>

namespace ft
{
void ExampleProjectile::Describe(TypeBuilder<ExampleProjectile>& type)
{
    type.Field("explosionPrefab", &ExampleProjectile::explosionPrefab)
        .Template()
        .Field("playerShootingDamage", &ExampleProjectile::playerShootingDamage);
}

void ExampleProjectile::OnCreate() { scene().Destroy(&gameObject(), lifetime); }

void ExampleProjectile::OnCollisionBegin(const Collision&) { Explode(); }

void ExampleProjectile::OnTriggerEnter(Collider& other)
{
    Explode();
    GameObject& hit = other.gameObject();
    std::optional<float> amount = playerShootingDamage;
    // The damage is rolled at impact, so the attack state's current figures count.
    if (hit.CompareTag("Player"))
        amount = RollAttackDamage(attackData, "Projectile '" + gameObject().name + "'");
    if (amount)
        Messages::Send(hit, "Damage", MessageArg(*amount), Receiver::Required);
}

void ExampleProjectile::Explode()
{
    // Removal waits for the end of the frame: a second contact in the same step makes no second explosion.
    if (exploded)
        return;
    exploded = true;
    if (GameObject* explosion = explosionPrefab.get())
        if (GameObject* made = scene().Instantiate(*explosion, transform().position(), math::identity))
            made->SetActive(true);
    scene().Destroy(&gameObject());
}
} // namespace ft
