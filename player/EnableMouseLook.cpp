/*
 * Ties a look component's enabled state to one mouse button, polled each frame. It acts on the
 * press and the release alone, so until the first of them the look stays as it was.
 */
#include "player/EnableMouseLook.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "player/ClampedMouseLook.h"

namespace ft
{
void EnableMouseLook::Describe(TypeBuilder<EnableMouseLook>& type)
{
    type.Field("mouseLook", &EnableMouseLook::mouseLook).Field("click", &EnableMouseLook::click);
}

void EnableMouseLook::OnStart()
{
    // A look set by the level wins. If this object has none either, the reference stays null and
    // OnUpdate returns early.
    if (!mouseLook)
        mouseLook = GetComponent<ClampedMouseLook>();
}

void EnableMouseLook::OnUpdate(float)
{
    if (!mouseLook)
        return;
    const Input& input = Input::Get(engine());
    const int button = click == MouseButtonChoice::RightMouse ? 1 : 0;
    if (input.GetMouseButtonDown(button))
        mouseLook->SetEnabled(true);
    else if (input.GetMouseButtonUp(button))
        mouseLook->SetEnabled(false);
}
} // namespace ft
