#pragma once
// Looks around only while a mouse button is held: switches a ClampedMouseLook on when the button
// goes down and off when it comes up.
#include "engine/scene/Component.h"

namespace ft
{
class ClampedMouseLook;

class EnableMouseLook : public Component
{
public:
    enum class MouseButtonChoice
    {
        LeftMouse,
        RightMouse
    };

    /// The look switched; the ClampedMouseLook of this object when the level leaves it empty.
    ComponentRef<ClampedMouseLook> mouseLook;
    /// Level data.
    MouseButtonChoice click = MouseButtonChoice::LeftMouse;

    static void Describe(TypeBuilder<EnableMouseLook>& type);
    void OnStart() override;
    void OnUpdate(float dt) override;
};
} // namespace ft
