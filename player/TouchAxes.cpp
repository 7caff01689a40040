/*
 * Merges touch controls and desktop axes into one movement value and one look value. The Find
 * functions are called once at start by the input components, which pass the result back to Move
 * and Look every frame; both accept null and then use the axes alone.
 */
#include "player/TouchAxes.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FloatingJoystick.h"
#include "player/FixedTouchField.h"
#include "player/TouchControls.h"

namespace ft::TouchAxes
{
FloatingJoystick* FindStick(Scene& scene)
{
    GameObject* o = scene.Find(TouchControls::joystickObject);
    return o ? o->GetComponent<FloatingJoystick>() : nullptr;
}

FixedTouchField* FindLookField(Scene& scene)
{
    GameObject* o = scene.Find(TouchControls::lookFieldObject);
    return o ? o->GetComponent<FixedTouchField>() : nullptr;
}

Vec2 Move(Input& input, const FloatingJoystick* stick)
{
    const Vec2 keys(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
    if (stick && stick->isActiveAndEnabled())
    {
        const Vec2 pushed = stick->Direction();
        // Squared lengths compare the same as lengths. A stick at (0.6, 0.6) gives 0.72 and loses
        // to one key at 1; a tie goes to the keys.
        if (glm::dot(pushed, pushed) > glm::dot(keys, keys))
            return pushed;
    }
    return keys;
}

Vec2 Look(Input& input, const FixedTouchField* field)
{
    // A finger held still yields zero instead of falling back to the mouse. A drag of 40 pixels
    // becomes 2 units.
    if (field && field->isActiveAndEnabled() && field->Pressed)
        return field->TouchDist * lookPerPixel;
    return Vec2(input.GetAxis("Mouse X"), input.GetAxis("Mouse Y"));
}
} // namespace ft::TouchAxes
