#pragma once
// The look area of the touch screen: a panel that turns a finger dragged across it into one
// frame's look movement, read by the first-person controller every frame.
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace ft
{
/// Tracks the first finger that pressed the panel, until it lifts, and reports how far it moved
/// since the last frame.
class FixedTouchField : public Component, public IPointerDownHandler, public IPointerUpHandler
{
public:
    /// Pointer movement since the previous frame, screen pixels (x right, y up); zero while not pressed.
    Vec2 TouchDist{0.0f};
    /// Pointer position at the previous frame, or at the press, screen pixels.
    Vec2 PointerOld{0.0f};
    /// A press on the panel is being tracked.
    bool Pressed = false;

    static void Describe(TypeBuilder<FixedTouchField>& type);

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnUpdate(float dt) override;
    void OnDisable() override;

protected:
    /// Finger id of the press (negative for a mouse button).
    int trackedPointerId = 0;

private:
    /// Where the tracked pointer is now: its finger in the touch list, else the mouse.
    Vec2 CurrentPointerPosition() const;
};
} // namespace ft
