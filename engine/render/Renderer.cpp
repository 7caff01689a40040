/*
 * Keeps a renderer's material either shared or its own, copying it only when the caller asks for
 * one to change, and keeps the renderer on its scene's RenderSystem list while enabled.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace ft {
std::shared_ptr<Material> Renderer::material()
{
    // The flag limits copying to once: later calls return the same object.
    if (!ownsMaterial)
    {
        materialRef = std::make_shared<Material>(materialRef ? *materialRef : *defaultMaterial());
        ownsMaterial = true;
    }
    return materialRef;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m)
{
    materialRef = std::move(m);
    ownsMaterial = false;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m)
{
    materialRef = std::move(m);
    // Null is not owned, so material() then copies the default instead of returning null.
    ownsMaterial = materialRef != nullptr;
}

const Material& Renderer::drawMaterial() const
{
    return materialRef ? *materialRef : *defaultMaterial();
}

const std::shared_ptr<Material>& Renderer::defaultMaterial() const
{
    return Material::Default();
}

void Renderer::OnEnable()
{
    scene().System<RenderSystem>().Add(*this);
}

void Renderer::OnDisable()
{
    visibleFlag = false;
    scene().System<RenderSystem>().Remove(*this);
}

void Renderer::Describe(TypeBuilder<Renderer>& type)
{
    type.Field("material", &Renderer::materialRef);
}
} // namespace ft
