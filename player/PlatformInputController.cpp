#include "player/PlatformInputController.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/FloatingJoystick.h"
#include "player/CharacterMotor.h"
#include "player/InputShaping.h"
#include "player/TouchAxes.h"

#include <algorithm>

namespace ft
{
void PlatformInputController::Describe(TypeBuilder<PlatformInputController>& type)
{
    type.Field("autoRotate", &PlatformInputController::autoRotate)
        .Field("maxRotationSpeed", &PlatformInputController::maxRotationSpeed);
}

void PlatformInputController::OnCreate() { motor = GetComponent<CharacterMotor>(); }

void PlatformInputController::OnStart() { stick = TouchAxes::FindStick(scene()); }

void PlatformInputController::OnUpdate(float dt)
{
    if (!motor)
        return;
    Input& input = Input::Get(engine());
    Transform& body = transform();
    const Vec2 axes = TouchAxes::Move(input, stick.get());
    Vec3 d = ShapeMoveInput(Vec3(axes.x, axes.y, 0.0f)); // in the screen plane

    // Into the world through the camera, then tipped so that the camera's backward direction
    // becomes the body's up: the screen plane lies down on the ground.
    const Camera* camera = Camera::Main(scene());
    const Quat cameraRotation = camera ? camera->transform().rotation() : Quat(1.0f, 0.0f, 0.0f, 0.0f);
    d = cameraRotation * d;
    d = math::FromToRotation(-(cameraRotation * math::forward), body.up()) * d;

    motor->inputMoveDirection = d;
    motor->inputJump = input.GetButton("Jump");

    if (autoRotate && math::SqrMagnitude(d) > 0.01f)
    {
        // Turned about the body's up toward the travel direction, at most maxRotationSpeed × dt.
        const Vec3 up = body.up();
        Vec3 f = body.forward();
        const Vec3 flatD = d - up * glm::dot(d, up);
        const Vec3 flatF = f - up * glm::dot(f, up);
        if (math::SqrMagnitude(flatD) > 1e-10f && math::SqrMagnitude(flatF) > 1e-10f)
        {
            const float angle = math::SignedAngle(flatF, flatD, up);
            const float maxStep = std::max(0.0f, maxRotationSpeed * dt);
            f = math::AngleAxis(std::clamp(angle, -maxStep, maxStep), up) * flatF;
            body.SetRotation(math::LookRotation(f, up));
        }
    }
}
} // namespace ft
