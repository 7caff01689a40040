/*
 * Runs the camera's picture through a material that is built once, when the component is created.
 * Each call of the render hook copies the current field values into the shader's inputs and then
 * draws source into destination, so a changed field shows in the next picture.
 */
#include "presentation/cPrecision.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

namespace ft
{
void cPrecision::Describe(TypeBuilder<cPrecision>& type)
{
    type.Field("colorPrecision", &cPrecision::colorPrecision)
        .Field("usePalette", &cPrecision::usePalette)
        .Field("palette", &cPrecision::palette);
}

void cPrecision::OnCreate()
{
    // Shader::Find reports a missing shader; a material without one copies the picture plainly.
    effectMaterial = std::make_shared<Material>(Shader::Find(shaderName));
    effectMaterial->name = shaderName;
}

void cPrecision::OnPostRender(RenderImage& source, RenderImage& destination)
{
    if (!effectMaterial)
        return;
    // Works on a local copy, so the fallback below leaves usePalette as set and a palette assigned
    // later takes effect.
    bool paletteOn = usePalette;
    if (paletteOn && !palette)
    {
        // The nearest colour of no palette would paint the whole screen white.
        if (!warnedNoPalette)
            Log::Warning("cPrecision: '" + gameObject().Path() +
                         "' has usePalette on but no palette; cutting the colour channels instead");
        // Stays set for the component's life, which keeps the warning from repeating every frame.
        warnedNoPalette = true;
        paletteOn = false;
    }
    effectMaterial->SetFloat("_usePalette", paletteOn ? 1.0f : 0.0f);
    effectMaterial->SetFloat("_Colors", static_cast<float>(colorPrecision));
    // The palette can be null here, but only with _usePalette already set to 0.
    effectMaterial->SetTexture("_Palette", palette);
    Graphics::Blit(source, destination, effectMaterial.get());
}
} // namespace ft
