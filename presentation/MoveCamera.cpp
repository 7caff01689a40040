/*
 * Shifts its object by axis times speed times frame time, so the distance covered doesn't depend
 * on frame rate.
 */
#include "presentation/MoveCamera.h"

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

namespace ft
{
void MoveCamera::OnUpdate(float dt)
{
    Input& input = Input::Get(engine());
    const Vec3 move(input.GetAxis("Horizontal") * moveSpeed, input.GetAxis("Vertical") * moveSpeed, 0.0f);
    transform().Translate(move * dt, Space::Self);
}
} // namespace ft
