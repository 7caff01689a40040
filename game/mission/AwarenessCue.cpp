/*
 * Draws a "?" or "!" for guards that are noticing or seeking the player. On each GUI pass OnGui
 * goes through the scene's agents, skips those neither seeking nor aware, and asks MarkPosition
 * for the spot. Sizes and margins scale with the screen height, so marks keep their proportions at
 * other resolutions.
 */
#include "game/mission/AwarenessCue.h"

#include "ai/core/Novras.h"
#include "ai/core/SeekState.h"
#include "engine/gui/Gui.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace ft
{
void AwarenessCue::Describe(TypeBuilder<AwarenessCue>& type)
{
    type.Field("edgeMargin", &AwarenessCue::edgeMargin)
        .Field("markSize", &AwarenessCue::markSize)
        .Field("markHeight", &AwarenessCue::markHeight);
}

void AwarenessCue::OnCreate() { Gui::Get(engine()); }

Vec2 AwarenessCue::MarkPosition(const Camera& camera, const Vec3& world, float width, float height,
                                bool& onScreen) const
{
    const Vec3 s = camera.WorldToScreenPoint(world);
    const float margin = edgeMargin * height;
    const Vec2 centre(width * 0.5f, height * 0.5f);
    // Screen points have their origin at the bottom left; the GUI's is at the top left.
    Vec2 p(s.x, height - s.y);
    onScreen = s.z > 0.0f && p.x >= margin && p.x <= width - margin && p.y >= margin && p.y <= height - margin;
    if (onScreen)
        return p;
    Vec2 d = p - centre;
    if (s.z <= 0.0f)
        d = -d; // behind: the projection comes out mirrored
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f)
        d = Vec2(0.0f, height); // straight behind: the bottom edge
    const float halfW = centre.x - margin, halfH = centre.y - margin;
    // Scales d until it meets the nearer border of the inner rectangle. On a 1600 x 1000 screen
    // with margin 60, the half sizes are 740 and 440; d = (1480, 220) gives t = min(0.5, 2) = 0.5
    // and a mark at (1540, 610). The 1e30 stands in for an axis with almost no offset, which
    // avoids dividing by zero and lets the other axis decide.
    const float t = std::min(std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : 1e30f,
                             std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : 1e30f);
    return centre + d * t;
}

void AwarenessCue::OnGui()
{
    Camera* camera = Camera::Main(scene());
    if (!camera)
        return;
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    const float size = markSize * height;
    GuiStyle style = Gui::DefaultLabelStyle();
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = std::max(8, static_cast<int>(size));
    for (Novras* agent : scene().FindObjectsOfType<Novras>())
    {
        const bool seeking = dynamic_cast<SeekState*>(agent->currentState()) != nullptr;
        const float awareness = agent->awarenessLevel();
        // A seeking guard keeps its mark even at zero awareness.
        if (!seeking && !(awareness > 0.0f))
            continue;
        bool onScreen = false;
        const Vec3 at = agent->transform().position() + Vec3(0.0f, markHeight, 0.0f);
        const Vec2 p = MarkPosition(*camera, at, width, height, onScreen);
        // White grows more solid as awareness builds; red once the guard is after the player.
        style.color = seeking ? Color::Red() : Color{1.0f, 1.0f, 1.0f, 0.35f + 0.65f * std::min(awareness, 1.0f)};
        // The rectangle is shifted by half its size because p is the mark's centre.
        Gui::Label(Rect{p.x - size * 0.5f, p.y - size * 0.5f, size, size}, seeking ? "!" : "?", style);
    }
}
} // namespace ft
