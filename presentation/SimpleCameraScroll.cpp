/*
 * Moves the object along its forward axis by a fixed step, reading only the sign of the wheel
 * axis.
 */
#include "presentation/SimpleCameraScroll.h"

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

namespace ft
{
void SimpleCameraScroll::OnUpdate(float)
{
    Input& input = Input::Get(engine());
    Transform& t = transform();
    // Axis values of 0.1 and 3 both move it 0.5 units; exactly 0 fails both tests and leaves it in
    // place.
    if (input.GetAxis("Mouse ScrollWheel") > 0.0f)
        t.SetPosition(t.position() + t.forward() * step);
    if (input.GetAxis("Mouse ScrollWheel") < 0.0f)
        t.SetPosition(t.position() - t.forward() * step);
}
} // namespace ft
