#include "player/FixedTouchField.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void FixedTouchField::Describe(TypeBuilder<FixedTouchField>& type)
{
    type.Field("TouchDist", &FixedTouchField::TouchDist)
        .Field("PointerOld", &FixedTouchField::PointerOld)
        .Field("Pressed", &FixedTouchField::Pressed);
}

void FixedTouchField::OnPointerDown(const PointerEventData& data)
{
    Pressed = true;
    trackedPointerId = data.pointerId;
    PointerOld = data.position;
}

// Any pointer lifted from the panel ends the tracking, not only the tracked one.
void FixedTouchField::OnPointerUp(const PointerEventData&) { Pressed = false; }

Vec2 FixedTouchField::CurrentPointerPosition() const
{
    const Input& input = Input::Get(engine());
    // Matched by finger id, not by list index: once an earlier finger lifts, the list shifts and
    // an index would point past the end (or at another finger) and make the view jump.
    for (const Touch& t : input.touches())
        if (t.fingerId == trackedPointerId)
            return t.position;
    const Vec3 mouse = input.mousePosition();
    return {mouse.x, mouse.y};
}

void FixedTouchField::OnUpdate(float)
{
    if (!Pressed)
    {
        TouchDist = Vec2(0.0f);
        return;
    }
    const Vec2 p = CurrentPointerPosition();
    TouchDist = p - PointerOld;
    PointerOld = p;
}
} // namespace ft
