#include "engine/ui/Button.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace ft
{
void Button::Describe(TypeBuilder<Button>& type)
{
    type.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Handler("Press", &Button::Press);
}

void Button::OnCreate()
{
    // Something to press: a button with no picture still catches pointers over its rectangle.
    if (!GetComponent<Image>())
        gameObject().AddComponent<Image>().color = Color::Clear();
    ApplyTint();
}

void Button::OnDisable()
{
    pressedBy = noPointer;
    ApplyTint();
}

// The tint follows `interactable`, which code and level data may change at any time.
void Button::OnUpdate(float) { ApplyTint(); }

void Button::OnPointerDown(const PointerEventData& data)
{
    if (!interactable)
        return;
    pressedBy = data.pointerId;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& data)
{
    if (data.pointerId != pressedBy)
        return;
    pressedBy = noPointer;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

void Button::Press()
{
    if (interactable && isActiveAndEnabled())
        onClick.Invoke();
}

void Button::ApplyTint()
{
    Image* image = GetComponent<Image>();
    if (!image)
        return;
    if (!interactable)
        image->tint = disabledColor;
    else
        image->tint = isPressed() ? pressedColor : Color::White();
}
} // namespace ft
