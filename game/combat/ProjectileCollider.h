#pragma once
// Added to what the Shooter throws: the thrown object removes itself in the frame after an impact.
// A trigger volume on a "Player" object (the thrower's own hit zone) does not stop it.
#include "engine/scene/Component.h"

namespace ft
{
class ProjectileCollider : public Component
{
public:
    void OnCollisionBegin(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnUpdate(float dt) override;

private:
    bool hasHit = false;
};
} // namespace ft
