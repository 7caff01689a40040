#include "app/TouchKeyButton.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace ft
{
void TouchKeyButton::Describe(TypeBuilder<TouchKeyButton>& type)
{
    type.Field("key", &TouchKeyButton::key);
}

void TouchKeyButton::OnPointerDown(const PointerEventData&) { Set(true); }

void TouchKeyButton::OnPointerUp(const PointerEventData&) { Set(false); }

void TouchKeyButton::OnDisable() { Set(false); }

void TouchKeyButton::Set(bool down)
{
    if (held == down)
        return;
    held = down;
    // Applied at the next poll, exactly like a key the platform reports.
    Input::Get(engine()).Queue(InputEvent::Key(key, down));
}
} // namespace ft
