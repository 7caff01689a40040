/*
 * Enters the light in its scene's RenderSystem on enable, takes it out on disable, and registers
 * its colour and intensity as fields.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace ft {
void Light::OnEnable()
{
    scene().System<RenderSystem>().Add(*this);
}
void Light::OnDisable()
{
    scene().System<RenderSystem>().Remove(*this);
}

void Light::Describe(TypeBuilder<Light>& type)
{
    type.Field("color", &Light::color).Field("intensity", &Light::intensity);
}
} // namespace ft
