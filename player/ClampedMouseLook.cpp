/*
 * Turns an object by the mouse or the look field, with running totals of yaw and pitch as the
 * source of truth. OnStart looks the field up once; OnUpdate then fetches the frame's look through
 * TouchAxes, adds it to the totals, clamps them and writes them out as local Euler angles. The
 * yaw-only mode is the exception: it turns the transform directly and touches neither total.
 */
#include "player/ClampedMouseLook.h"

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
void ClampedMouseLook::Describe(TypeBuilder<ClampedMouseLook>& type)
{
    type.Field("axes", &ClampedMouseLook::axes)
        .Field("sensitivityX", &ClampedMouseLook::sensitivityX)
        .Field("sensitivityY", &ClampedMouseLook::sensitivityY)
        .Field("minimumX", &ClampedMouseLook::minimumX)
        .Field("maximumX", &ClampedMouseLook::maximumX)
        .Field("minimumY", &ClampedMouseLook::minimumY)
        .Field("maximumY", &ClampedMouseLook::maximumY);
}

void ClampedMouseLook::OnStart()
{
    // Added to the constraints already set, so those stay in force.
    if (RigidBody* body = GetComponent<RigidBody>())
        body->constraints = body->constraints | RigidBody::Constraints::FreezeRotation;
    lookField = TouchAxes::FindLookField(scene());
}

void ClampedMouseLook::OnUpdate(float)
{
    const Vec2 look = TouchAxes::Look(Input::Get(engine()), lookField.get());
    Transform& tf = transform();
    switch (axes)
    {
    case LookAxes::MouseX:
        tf.Rotate(Vec3(0.0f, look.x * sensitivityX, 0.0f));
        break;
    case LookAxes::MouseXAndY:
        // The yaw total starts at 0 rather than at the transform's own yaw. At sensitivity 15, a
        // total of 350 and a look.x of 1 make 365, held at a limit of 360.
        yawAccumulated = std::clamp(yawAccumulated + look.x * sensitivityX, minimumX, maximumX);
        pitchAccumulated = std::clamp(pitchAccumulated + look.y * sensitivityY, minimumY, maximumY);
        tf.SetLocalEulerAngles(Vec3(-pitchAccumulated, yawAccumulated, 0.0f));
        break;
    case LookAxes::MouseY:
        pitchAccumulated = std::clamp(pitchAccumulated + look.y * sensitivityY, minimumY, maximumY);
        tf.SetLocalEulerAngles(Vec3(-pitchAccumulated, tf.localEulerAngles().y, 0.0f));
        break;
    }
}
} // namespace ft
