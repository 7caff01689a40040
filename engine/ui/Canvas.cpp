/*
 * Registers each enabled canvas with the scene's UiSystem and turns the screen size and scale
 * factor into the root layout from which the elements below it are placed.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace ft
{
void Canvas::Describe(TypeBuilder<Canvas>& type)
{
    type.Field("sortingOrder", &Canvas::sortingOrder).Field("pixelPerfect", &Canvas::pixelPerfect);
}

void Canvas::OnCreate()
{
    if (!GetComponent<RectTransform>())
        gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { scene().System<UiSystem>().Register(*this); }

void Canvas::OnDisable()
{
    // Only looked up: with no UiSystem in the scene there is nothing to leave.
    if (UiSystem* ui = scene().FindSystem<UiSystem>())
        ui->Unregister(*this);
}

bool Canvas::isRootCanvas() const
{
    // Starts at the parent, so the canvas never counts itself.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>())
            return false;
    return true;
}

float Canvas::scaleFactor() const
{
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled())
        return 1.0f;
    return scaler->ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

UiLayout Canvas::RootLayout() const
{
    const float s = scaleFactor();
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    UiLayout l;
    // At 1600 x 1200 pixels and scale 2 this is 800 x 600 units; the frame's scale turns them back
    // into pixels.
    l.local = {0.0f, 0.0f, w / s, h / s};
    l.frame = {{0.0f, 0.0f}, {s, s}};
    l.screen = {0.0f, 0.0f, w, h};
    return l;
}
} // namespace ft
