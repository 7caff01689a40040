/*
 * Carries out an agent's attacks from an attack record passed in by message handlers. A melee
 * attack rolls damage and sends it straight to the target. A ranged attack turns the launch point,
 * spawns a copy of the prefab, aims it, gives it the record and pushes it forward. Missing set-up
 * is logged and ends the attack.
 */
#include "game/combat/ExampleAttackComponent.h"

#include "ai/behaviours/AttackData.h"
#include "ai/behaviours/AttackState.h"
#include "ai/core/NovraVariable.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/AttackRolls.h"
#include "game/combat/ExampleProjectile.h"

namespace ft
{
namespace
{
/// A push over one physics step; the speed it gives depends on the projectile's mass.
constexpr float throwForce = 1000.0f;
} // namespace

void ExampleAttackComponent::Describe(TypeBuilder<ExampleAttackComponent>& type)
{
    type.Field("projectilePrefab", &ExampleAttackComponent::projectilePrefab)
        .Template()
        .Field("launchPointWeapon", &ExampleAttackComponent::launchPointWeapon)
        .Field("aimMetersAboveTarget", &ExampleAttackComponent::aimMetersAboveTarget)
        .Handler("MeleeAttack", &ExampleAttackComponent::MeleeAttack)
        .Handler("RangedAttack", &ExampleAttackComponent::RangedAttack);
}

void ExampleAttackComponent::OnCreate() { NoteProjectile(); }

void ExampleAttackComponent::OnStart() { NoteProjectile(); }

void ExampleAttackComponent::NoteProjectile()
{
    // When the prefab is gone the earlier name is kept, so the error in RangedAttack can still
    // give it.
    if (const GameObject* prefab = projectilePrefab.get())
        projectileName = prefab->name;
}

void ExampleAttackComponent::MeleeAttack(AttackData attackData)
{
    Log::Info("Melee attack");
    Transform* target = attackData.target.get();
    if (!target)
        return;
    // The roll is empty when the record has no attack state; RollAttackDamage has then logged the
    // error and no message is sent.
    if (std::optional<float> amount = RollAttackDamage(attackData, "MeleeAttack on '" + gameObject().Path() + "'"))
        Messages::Send(target->gameObject(), "Damage", MessageArg(*amount), Receiver::Required);
}

void ExampleAttackComponent::RangedAttack(AttackData attackData)
{
    if (!HasAttackTarget(attackData))
        return;
    Transform& target = *attackData.target;
    Transform* launchPoint = launchPointWeapon.get();
    GameObject* prefab = projectilePrefab.get();
    // Refreshes the name in case the prefab was assigned after start.
    if (prefab)
        projectileName = prefab->name;
    else if (launchPoint && projectilePrefab.GetHandle())
    {
        // Set, but its object is gone: most often a template left active in the level.
        Log::Error("RangedAttack on '" + gameObject().Path() + "': the projectilePrefab '" + projectileName +
                   "' was destroyed (a template kept in a level must be inactive); nothing to throw");
        return;
    }
    if (!launchPoint || !prefab)
    {
        Log::Error("RangedAttack on '" + gameObject().Path() + "': " +
                   (launchPoint ? "no projectilePrefab" : "no launchPointWeapon") + " to throw from");
        return;
    }
    // Turned before spawning, because the copy takes over the launch point's rotation.
    launchPoint->LookAt(target.position());
    GameObject* shot = scene().Instantiate(*prefab, launchPoint->position(), launchPoint->rotation());
    if (!shot)
        return;
    // A template kept dormant in the level gives a dormant copy: the thrown one must fly.
    shot->SetActive(true);
    // Aims again from the copy's own position, this time above the target's origin: with 1.5, a
    // target at height 0 is aimed at 1.5. The push below follows this direction, so the aim must
    // come first.
    shot->transform().LookAt(target.position() + Vec3(0.0f, aimMetersAboveTarget, 0.0f));

    ExampleProjectile* projectile = shot->GetComponent<ExampleProjectile>();
    RigidBody* body = shot->GetComponent<RigidBody>();
    if (!projectile || !body)
    {
        Log::Error("RangedAttack on '" + gameObject().Path() + "': the projectile '" + prefab->name + "' has no " +
                   (projectile ? "RigidBody" : "ExampleProjectile"));
        return;
    }
    // The record travels with the projectile, so the damage is not rolled here; the log line below
    // shows the base damage, not the amount dealt.
    projectile->attackData = attackData;
    // Under ForceMode::Force the speed gained is force times step over mass: 1000 for a 0.02 s
    // step gives a mass of 2 a speed of 10.
    body->AddForce(shot->transform().forward() * throwForce, ForceMode::Force);

    const AttackState* state = attackData.attackState.get();
    Log::Info("Attacked target '" + target.gameObject().name + "' with attack state named '" +
              (state ? state->name : std::string()) + "' with damage " +
              FormatNumber(attackData.damage()));
}
} // namespace ft
