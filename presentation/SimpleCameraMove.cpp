/*
 * Pans the object along its own up and right axes by the mouse axes while button 1 is held; its
 * rotation stays as it is.
 */
#include "presentation/SimpleCameraMove.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

namespace ft
{
void SimpleCameraMove::Describe(TypeBuilder<SimpleCameraMove>& type)
{
    type.Field("sensitivity", &SimpleCameraMove::sensitivity);
}

void SimpleCameraMove::OnUpdate(float)
{
    Input& input = Input::Get(engine());
    if (!input.GetMouseButton(1))
        return;
    Transform& t = transform();
    t.SetPosition(t.position() + t.up() * (input.GetAxis("Mouse Y") * sensitivity));
    // With sensitivity 0.2, a "Mouse X" of 5 moves the object 1 unit to its left.
    t.SetPosition(t.position() - t.right() * (input.GetAxis("Mouse X") * sensitivity));
}
} // namespace ft
