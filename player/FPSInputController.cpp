/*
 * Hands the character motor its wanted direction and jump state each frame. The motor is fetched
 * on creation and the stick on start; without a motor the update does nothing.
 */
#include "player/FPSInputController.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/FloatingJoystick.h"
#include "player/CharacterMotor.h"
#include "player/InputShaping.h"
#include "player/TouchAxes.h"

namespace ft
{
void FPSInputController::Describe(TypeBuilder<FPSInputController>&) {}

void FPSInputController::OnCreate() { motor = GetComponent<CharacterMotor>(); }

void FPSInputController::OnStart() { stick = TouchAxes::FindStick(scene()); }

void FPSInputController::OnUpdate(float)
{
    if (!motor)
        return;
    Input& input = Input::Get(engine());
    const Vec2 axes = TouchAxes::Move(input, stick.get());
    // Shaped before it is rotated, as rotation keeps the length: a push of 0.5 stays 0.25, and two
    // keys at (1, 1) stay 1.
    const Vec3 d = ShapeMoveInput(Vec3(axes.x, 0.0f, axes.y));
    motor->inputMoveDirection = transform().rotation() * d;
    motor->inputJump = input.GetButton("Jump");
}
} // namespace ft
