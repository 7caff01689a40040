#include "game/combat/Shooter.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/ProjectileCollider.h"

namespace ft
{
namespace
{
constexpr float throwForce = 1500.0f;
} // namespace

void Shooter::Describe(TypeBuilder<Shooter>& type) { type.Field("projectile", &Shooter::projectile).Template(); }

void Shooter::OnUpdate(float)
{
    if (Input::Get(engine()).GetMouseButtonDown(0))
        Throw();
}

void Shooter::Throw()
{
    GameObject* original = projectile.get();
    if (!original)
    {
        Log::Error("Shooter on '" + gameObject().Path() + "': no projectile to throw");
        return;
    }
    GameObject* shot = scene().Instantiate(*original);
    if (!shot)
        return;
    shot->SetActive(true); // a dormant template gives a dormant copy
    // Our renderer lights every object the same way, so the copy's renderer needs no lighting mode;
    // it is still required, as the thrown object has to be seen.
    if (!shot->GetComponent<Renderer>())
        Log::Error("Shooter on '" + gameObject().Path() + "': the projectile '" + original->name + "' has no Renderer");
    shot->AddComponent<ProjectileCollider>();

    Camera* camera = Camera::Main(scene());
    if (!camera)
    {
        Log::Error("Shooter on '" + gameObject().Path() + "': no main camera to throw from");
        return;
    }
    const Transform& eye = camera->transform();
    shot->transform().SetPosition(eye.position() + eye.forward());
    RigidBody* body = shot->GetComponent<RigidBody>();
    if (!body)
    {
        Log::Error("Shooter on '" + gameObject().Path() + "': the projectile '" + original->name + "' has no RigidBody");
        return;
    }
    body->AddForce(eye.forward() * throwForce, ForceMode::Force);
}
} // namespace ft
