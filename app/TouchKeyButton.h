#pragma once
// An on-screen button that holds a key down while a finger rests on it, so a phone can jump,
// sprint, crouch and pause through the very inputs the keyboard drives.
#include "engine/input/KeyCode.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace ft
{
class TouchKeyButton : public Component, public IPointerDownHandler, public IPointerUpHandler
{
public:
    /// The key pressed while the button is held. Level data.
    KeyCode key = KeyCode::Space;

    static void Describe(TypeBuilder<TouchKeyButton>& type);
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    /// A button hidden or removed while held lets its key go.
    void OnDisable() override;
    bool isHeld() const { return held; }

private:
    void Set(bool down);
    bool held = false;
};
} // namespace ft
