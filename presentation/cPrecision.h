#pragma once
// The pixel-art colours: an image effect that cuts each colour channel to a few levels, or
// maps every pixel to the nearest colour of a palette image.
#include "engine/scene/Component.h"

#include <memory>

namespace ft
{
class Material;
class Texture;

/// On a camera: draws its picture through the "Hidden/cPrecision" shader. Without that shader
/// the picture passes unchanged (the engine reports the missing shader).
class cPrecision : public Component
{
public:
    /// Levels per colour channel. Level data.
    int colorPrecision = 64;
    /// Map to the nearest colour of `palette` instead of cutting the channels. Level data.
    bool usePalette = false;
    /// Each pixel of this image is one palette colour. Level data.
    std::shared_ptr<Texture> palette;

    void OnCreate() override;
    void OnPostRender(RenderImage& source, RenderImage& destination) override;
    const Material* material() const { return effectMaterial.get(); }

    static constexpr const char* shaderName = "Hidden/cPrecision";
    static void Describe(TypeBuilder<cPrecision>& type);

private:
    std::shared_ptr<Material> effectMaterial;
    bool warnedNoPalette = false;
};
} // namespace ft
