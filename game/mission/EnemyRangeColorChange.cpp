#include "game/mission/EnemyRangeColorChange.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace ft
{
void EnemyRangeColorChange::Describe(TypeBuilder<EnemyRangeColorChange>& type)
{
    type.Field("distanceFalloff", &EnemyRangeColorChange::distanceFalloff);
}

void EnemyRangeColorChange::OnCreate()
{
    const Novras* agent = GetComponent<Novras>();
    if (!agent)
    {
        Log::Error("EnemyRangeColorChange: '" + gameObject().Path() + "' has no Novras to read the sight distance of");
        return;
    }
    MeshRenderer* body = GetComponentInChildren<MeshRenderer>();
    if (!body)
    {
        Log::Error("EnemyRangeColorChange: '" + gameObject().Path() + "' has no MeshRenderer on it or below it to glow");
        return;
    }
    fullGlowDistance = agent->sightDistance;
    noGlowDistance = agent->sightDistance + distanceFalloff;
    // Its own instance, so that each enemy glows by its own distance.
    bodyMaterial = body->material();
    // Looked up once: a level without a player leaves the glow as the material has it.
    if (GameObject* player = scene().FindWithTag("Player"))
        playerTransform = &player->transform();
}

float EnemyRangeColorChange::GlowAt(float distance) const
{
    const float span = noGlowDistance - fullGlowDistance;
    // No fall-off (or a negative one) is a hard edge at the sight distance, not a division by zero.
    if (!(span > 0.0f))
        return distance <= fullGlowDistance ? 1.0f : 0.0f;
    return 1.0f - std::clamp((distance - fullGlowDistance) / span, 0.0f, 1.0f);
}

void EnemyRangeColorChange::OnUpdate(float)
{
    if (!playerTransform || !bodyMaterial)
        return;
    const float d = glm::distance(transform().position(), playerTransform->position());
    bodyMaterial->SetFloat("_IlluminValue", GlowAt(d));
}
} // namespace ft
