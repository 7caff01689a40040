#pragma once
// Third-person input for the character motor: the movement axes relative to the main camera (up
// on the stick walks away from it), the jump button, and the body turning toward where it goes.
#include "engine/scene/Component.h"

namespace ft
{
class CharacterMotor;
class FloatingJoystick;

class PlatformInputController : public Component
{
public:
    /// Turn the body toward the direction of travel. Level data.
    bool autoRotate = true;
    /// Turning speed limit, degrees per second. Level data.
    float maxRotationSpeed = 360.0f;

    static void Describe(TypeBuilder<PlatformInputController>& type);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

private:
    ComponentRef<CharacterMotor> motor;
    /// The phone's movement stick, when the level has one.
    ComponentRef<FloatingJoystick> stick;
};
} // namespace ft
