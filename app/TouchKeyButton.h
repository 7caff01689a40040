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
    /// Multiplies the button's Image while held, so a thumb can see the press took. Level data.
    Color pressedTint{0.55f, 0.55f, 0.55f, 1.0f};

    static void Describe(TypeBuilder<TouchKeyButton>& type);
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    /// A button hidden or removed while held lets its key go.
    void OnDisable() override;
    /// The key is held down (a finger rests on the button, or a short tap waits for a physics step).
    bool isHeld() const { return held; }

private:
    void Set(bool down);
    /// The held key has been seen by the game: lets it go if the finger already lifted.
    void Seen();
    bool held = false;
    /// The finger has lifted but the key is still held for the game to see.
    bool releaseWanted = false;
    /// The key has been down through a physics step (or time stands still, so none will come).
    bool seen = false;
};
} // namespace ft
