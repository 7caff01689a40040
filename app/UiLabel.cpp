/*
 * Draws the text over its canvas element in the GUI pass, working out size and place anew on each
 * call, so changes to the text or layout show at the next draw.
 */
#include "app/UiLabel.h"

#include "engine/gui/Gui.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace ft
{
void UiLabel::Describe(TypeBuilder<UiLabel>& type)
{
    type.Field("text", &UiLabel::text)
        .Field("fontSize", &UiLabel::fontSize)
        .Field("alignment", &UiLabel::alignment)
        .Field("color", &UiLabel::color);
}

void UiLabel::OnCreate() { Gui::Get(engine()); }

void UiLabel::OnGui()
{
    if (text.empty() || color.a <= 0.0f)
        return;
    const UiLayout layout = LayoutOf(transform());
    GuiStyle style;
    // Rounded to a whole size and never below 8: 30 units at scale 0.5 give 15, while 10 units
    // give 5 and are raised to 8.
    style.fontSize = std::max(8, static_cast<int>(std::lround(fontSize * layout.frame.scale.y)));
    style.alignment = alignment;
    style.color = color;
    style.wordWrap = false;
    // Canvases measure from the bottom left, the GUI pass from the top left.
    const Rect& r = layout.screen;
    // On a screen 1080 high, an element at y 100 with height 50 gets its top edge at 930.
    Gui::Label(Rect{r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height}, text, style);
}
} // namespace ft
