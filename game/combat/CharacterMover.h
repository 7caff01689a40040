#pragma once
// Lets a character controller fall under gravity; the controller stops it at the ground.
#include "engine/scene/Component.h"

namespace ft
{
class CharacterController;

class CharacterMover : public Component
{
public:
    /// Downward acceleration, units per second squared. Level data.
    float gravity = 20.0f;

    /// The stored velocity; its downward part keeps growing while the character rests on the ground.
    const Vec3& Velocity() const { return velocity; }

    void OnStart() override;
    void OnUpdate(float dt) override;

    static void Describe(TypeBuilder<CharacterMover>& type);

private:
    Vec3 velocity{0.0f};
    ComponentRef<CharacterController> controller;
    bool reportedMissing = false;
};
} // namespace ft
