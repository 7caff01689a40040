#include "app/TouchKeyButton.h"

#include "engine/app/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace ft
{
void TouchKeyButton::Describe(TypeBuilder<TouchKeyButton>& type)
{
    type.Field("key", &TouchKeyButton::key).Field("pressedTint", &TouchKeyButton::pressedTint);
}

void TouchKeyButton::OnPointerDown(const PointerEventData&)
{
    releaseWanted = false;
    Set(true);
}

// A tap of a frame or two may fall between physics steps (frames of 1/60 s, steps of 1/50 s):
// the key stays down until a step has run with it, or the jump it asked for would be lost.
void TouchKeyButton::OnPointerUp(const PointerEventData&)
{
    if (!held)
        return;
    releaseWanted = true;
    if (seen)
        Set(false);
}

void TouchKeyButton::OnFixedUpdate(float)
{
    // The step of the frame the key went down runs before that frame's updates read it, so it
    // does not count: the game has seen the key only in a step of a later frame.
    const Input& input = Input::Get(engine());
    if (held && input.GetKey(key) && !input.GetKeyDown(key))
        Seen();
}

void TouchKeyButton::OnUpdate(float)
{
    // With time stopped no step comes; the frame updates (the pause toggle) are all that read it.
    if (held && engine().time.timeScale <= 0.0f && Input::Get(engine()).GetKey(key))
        Seen();
}

void TouchKeyButton::Seen()
{
    seen = true;
    if (releaseWanted)
        Set(false);
}

void TouchKeyButton::OnDisable()
{
    releaseWanted = false;
    Set(false);
}

void TouchKeyButton::Set(bool down)
{
    if (Image* image = GetComponent<Image>())
        image->tint = down ? pressedTint : Color::White();
    if (held == down)
        return;
    held = down;
    seen = false;
    // Applied at the next poll, exactly like a key the platform reports.
    Input::Get(engine()).Queue(InputEvent::Key(key, down));
}
} // namespace ft
