/*
 * Finds the mission manager once at the start, then sets the beam's colour every frame from the
 * manager's current state, so no event has to announce a change.
 */
#include "game/mission/ShipBeam.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ft
{
void ShipBeam::Describe(TypeBuilder<ShipBeam>& type)
{
    type.Field("gameManager", &ShipBeam::gameManager)
        .Field("color", &ShipBeam::color)
        .Field("faintAlpha", &ShipBeam::faintAlpha)
        .Field("strongAlpha", &ShipBeam::strongAlpha);
}

bool ShipBeam::strong() const
{
    // The manager is tested first, so a beam without one stays faint. A loss makes a strong beam
    // faint again; a win does not.
    return gameManager && gameManager->AllTowersDeactivated() && !gameManager->IsGameOver();
}

void ShipBeam::OnStart()
{
    if (!gameManager)
        gameManager = scene().FindObjectOfType<GameManager>();
    if (!GetComponent<Renderer>())
        Log::Warning("ShipBeam: '" + gameObject().Path() + "' has no Renderer to light");
    Show();
}

void ShipBeam::OnUpdate(float) { Show(); }

void ShipBeam::Show()
{
    Renderer* r = GetComponent<Renderer>();
    // Quiet here, since OnStart has already logged the missing renderer and this runs every frame.
    if (!r)
        return;
    Color c = color;
    c.a = strong() ? strongAlpha : faintAlpha;
    r->material()->SetColor(c);
}
} // namespace ft
