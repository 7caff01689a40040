/*
 * Keeps a square rectangle centred on the screen and draws the texture into it, logging a missing
 * texture once.
 */
#include "game/combat/Crosshairs.h"

#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void Crosshairs::Describe(TypeBuilder<Crosshairs>& type)
{
    type.Field("crosshairs", &Crosshairs::crosshairs).Field("drawSize", &Crosshairs::drawSize);
}

void Crosshairs::OnStart()
{
    // The size is read only here, so a later change to drawSize has no effect on the rectangle.
    halfSize = static_cast<float>(drawSize) * 0.5f;
    drawRect.width = static_cast<float>(drawSize);
    drawRect.height = static_cast<float>(drawSize);
}

void Crosshairs::OnUpdate(float)
{
    // A 1920 pixel wide screen and a size of 32 give x = 960 - 16 = 944.
    drawRect.x = static_cast<float>(Screen::width()) * 0.5f - halfSize;
    drawRect.y = static_cast<float>(Screen::height()) * 0.5f - halfSize;
}

void Crosshairs::OnGui()
{
    if (!crosshairs)
    {
        if (!reportedMissing)
            Log::Error("Crosshairs on '" + gameObject().Path() + "': no crosshairs texture to draw");
        reportedMissing = true;
        return;
    }
    Gui::DrawTexture(drawRect, crosshairs);
}
} // namespace ft
