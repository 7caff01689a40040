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

// The panel follows one finger: while it rests, other fingers landing on the panel (a thumb
// resting beside it, a palm) neither take the look over nor, when lifted, stop it.
void FixedTouchField::OnPointerDown(const PointerEventData& data)
{
    if (Pressed && data.pointerId != trackedPointerId)
        return;
    Pressed = true;
    trackedPointerId = data.pointerId;
    PointerOld = data.position;
}

void FixedTouchField::OnPointerUp(const PointerEventData& data)
{
    if (data.pointerId == trackedPointerId)
        Pressed = false;
}

// A panel switched off mid-drag gets no lift; it must not come back tracking a finger long gone.
void FixedTouchField::OnDisable()
{
    Pressed = false;
    TouchDist = Vec2(0.0f);
}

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
