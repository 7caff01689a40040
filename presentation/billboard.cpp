/*
 * Turns its object to face a camera late in each frame; the camera reference is static, so one
 * lookup serves all instances.
 */
#include "presentation/billboard.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace ft
{
void billboard::Describe(TypeBuilder<billboard>& type)
{
    type.Field("freeRotation", &billboard::freeRotation);
}

void billboard::OnStart()
{
    // The tag search runs only while the shared reference is none.
    if (cam)
        return;
    if (GameObject* camera = scene().FindWithTag("MainCamera"))
        cam = &camera->transform();
}

void billboard::OnLateUpdate(float)
{
    if (!cam)
        return;
    Transform& t = transform();
    t.LookAt(*cam);
    t.Rotate(Vec3(0.0f, 180.0f, 0.0f), Space::Self);
    // A factor of 0 drops an axis: angles (20, 135, 0) times (0, 1, 0) leave (0, 135, 0).
    appliedAngles = t.eulerAngles() * freeRotation;
    t.SetEulerAngles(appliedAngles);
}
} // namespace ft
