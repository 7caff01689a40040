/*
 * Applies the frame's look to the transform, with optional controller axes on top. Creation locks
 * the cursor, start finds the look field, and each update reads both inputs once before the chosen
 * mode uses them. Yaw lives in the transform and is read back from it, while pitch lives in a
 * clamped total of its own.
 */
#include "player/MouseLook.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/FixedTouchField.h"
#include "player/TouchAxes.h"

#include <algorithm>

namespace ft
{
void MouseLook::Describe(TypeBuilder<MouseLook>& type)
{
    type.Field("axes", &MouseLook::axes)
        .Field("useJoysticks", &MouseLook::useJoysticks)
        .Field("sensitivityX", &MouseLook::sensitivityX)
        .Field("sensitivityY", &MouseLook::sensitivityY)
        .Field("minimumX", &MouseLook::minimumX)
        .Field("maximumX", &MouseLook::maximumX)
        .Field("minimumY", &MouseLook::minimumY)
        .Field("maximumY", &MouseLook::maximumY);
}

void MouseLook::OnCreate() { Input::Get(engine()).SetCursorLocked(true); }

void MouseLook::OnStart()
{
    // Physics must not turn what the mouse turns.
    if (RigidBody* body = GetComponent<RigidBody>())
        body->constraints = body->constraints | RigidBody::Constraints::FreezeRotation;
    lookField = TouchAxes::FindLookField(scene());
}

void MouseLook::OnUpdate(float)
{
    Input& input = Input::Get(engine());
    const Vec2 look = TouchAxes::Look(input, lookField.get());
    const float jx = useJoysticks ? input.GetAxis("Joystick X") : 0.0f;
    const float jy = useJoysticks ? input.GetAxis("Joystick Y") : 0.0f;
    // Applied per frame and not scaled by sensitivityX.
    stickYawBonus = 2.0f * jx;
    Transform& tf = transform();
    switch (axes)
    {
    case LookAxes::MouseX:
        tf.Rotate(Vec3(0.0f, look.x * sensitivityX + stickYawBonus, 0.0f));
        break;
    case LookAxes::MouseXAndY:
    {
        // Starting from the transform's present yaw keeps turns made by other code. The controller
        // axis enters through the sensitivity and through the bonus: 0.5 at sensitivity 15 gives
        // 7.5 + 1 = 8.5 degrees.
        const float yaw = tf.localEulerAngles().y + (look.x + jx) * sensitivityX + stickYawBonus;
        // Clamped on the total, because an angle read back from a rotation may come wrapped, -10
        // as 350, and would then fail the limits.
        pitchAccumulated = std::clamp(pitchAccumulated + look.y * sensitivityY + jy, minimumY, maximumY);
        tf.SetLocalEulerAngles(Vec3(-pitchAccumulated, yaw, 0.0f));
        break;
    }
    case LookAxes::MouseY:
        pitchAccumulated = std::clamp(pitchAccumulated + look.y * sensitivityY + jy, minimumY, maximumY);
        // Yaw is passed through unchanged, so only pitch is this mode's to set.
        tf.SetLocalEulerAngles(Vec3(-pitchAccumulated, tf.localEulerAngles().y, 0.0f));
        break;
    }
}
} // namespace ft
