#pragma once
// Text on a canvas element: drawn in the GUI pass inside the element's rectangle, its size in
// canvas units so it scales with the canvas like the element itself. Captions of buttons, titles
// and values of the menus.
#include "engine/gui/GuiStyle.h"
#include "engine/scene/Component.h"

#include <string>

namespace ft
{
class UiLabel : public Component
{
public:
    /// What it shows; "\n" starts a new line. Level data (components may change it).
    std::string text;
    /// Text height in canvas units. Level data.
    float fontSize = 30.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color = Color::White();

    static void Describe(TypeBuilder<UiLabel>& type);
    void OnCreate() override;
    void OnGui() override;
};
} // namespace ft
