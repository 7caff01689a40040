#pragma once
// First-person input for the character motor: the movement axes relative to the body's facing,
// and the jump button.
#include "engine/scene/Component.h"

namespace ft
{
class CharacterMotor;
class FloatingJoystick;

class FPSInputController : public Component
{
public:
    static void Describe(TypeBuilder<FPSInputController>& type);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    ComponentRef<CharacterMotor> motor;
    /// The phone's movement stick, when the level has one.
    ComponentRef<FloatingJoystick> stick;
};
} // namespace ft
