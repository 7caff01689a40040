/*
 * Draws one image over another with a full-screen quad, through a plain copy shader or a
 * material's effect shader. Blit binds the target, sets the state and program, then the source and
 * material properties, and draws last. Without a current device it returns at once.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Shader.h"

namespace ft {
void Graphics::Blit(RenderImage& source, RenderImage& destination, const Material* material)
{
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device)
        return;
    if (source.isScreen())
    {
        Log::Error("Graphics: Blit cannot read from the screen; copy from an off-screen image");
        return;
    }
    if (&source == &destination)
    {
        // Reading and writing one texture at once is undefined: go through a temporary.
        RenderImage* copy = RenderImage::GetTemporary(source.width(), source.height());
        copy->filterMode = source.filterMode;
        // Both inner calls get two different images, so the recursion goes one level deep.
        Blit(source, *copy);
        Blit(*copy, destination, material);
        RenderImage::ReleaseTemporary(copy);
        return;
    }
    static Shader* const copyShader = Shader::TryFind("Hidden/Blit");
    const Shader* shader = copyShader;
    if (material && material->shader() && material->shader()->kind() == Shader::Kind::Effect)
        shader = material->shader();
    else
        material = nullptr;
    // The target comes first because binding it clears texture unit 0, where the source goes next.
    device->BindTarget(&destination);
    device->SetState(false, false, false, GraphicsDevice::Blend::Off);
    GraphicsDevice::Program* p = device->Use(*shader);
    if (!p)
    {
        material = nullptr; // a broken effect still lets the picture through
        p = device->Use(*copyShader);
        if (!p)
            return;
    }
    device->SetTexture(*p, "_MainTex", 0, &source);
    auto w = static_cast<float>(source.width()), h = static_cast<float>(source.height());
    // For a 200 x 100 source this is (0.005, 0.01, 200, 100): texel size in uv, then size in
    // pixels.
    device->SetVec4(*p, "_MainTex_TexelSize", {1.0f / w, 1.0f / h, w, h});
    // Unit 0 holds the source, so material textures start at 1.
    if (material)
        device->ApplyMaterial(*p, *material, 1);
    device->DrawFullscreen();
}
} // namespace ft
