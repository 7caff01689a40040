#pragma once
// A push button: press and release over it invokes onClick. It darkens the Image on its object
// while held and greys it out while not interactable.
#include "engine/scene/Component.h"
#include "engine/ui/EventList.h"
#include "engine/ui/PointerEvents.h"

namespace ft
{
class Image;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler
{
public:
    /// Off: presses do nothing and the image shows disabledColor. Level data.
    bool interactable = true;
    /// Called on each click. Level data.
    EventList onClick;
    /// Tints of the image while pressed and while not interactable. Level data.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    static void Describe(TypeBuilder<Button>& type);

    void OnCreate() override;
    void OnDisable() override;
    void OnUpdate(float dt) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    /// Invokes onClick as a click would (when interactable).
    void Press();
    bool isPressed() const { return pressedBy != noPointer; }

private:
    static constexpr int noPointer = -1000;
    void ApplyTint();
    int pressedBy = noPointer;
};
} // namespace ft
