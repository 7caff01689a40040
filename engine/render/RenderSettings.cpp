/*
 * Keeps the component in the scene's RenderSystem list while it is enabled, where the environment
 * is worked out anew for each camera drawn, so a field changed at run time takes effect the next
 * time; Describe names the same fields for level data.
 */
#include "engine/render/RenderSettings.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace ft {
void RenderSettings::OnEnable()
{
    scene().System<RenderSystem>().Add(*this);
}
void RenderSettings::OnDisable()
{
    scene().System<RenderSystem>().Remove(*this);
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& type)
{
    type.Field("ambientLight", &RenderSettings::ambientLight)
        .Field("ambientGroundLight", &RenderSettings::ambientGroundLight)
        .Field("skyGradient", &RenderSettings::skyGradient)
        .Field("skyTopColor", &RenderSettings::skyTopColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogFromSky", &RenderSettings::fogFromSky)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance);
}
} // namespace ft
