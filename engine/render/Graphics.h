#pragma once
// Full-screen copies between images: the image-effect stage's tool.
namespace ft {
struct RenderImage;
class Material;

class Graphics
{
public:
    /// Draws `source` over the whole of `destination`, sampled with the source's filter mode.
    /// With a material, through its shader (an image-effect shader; the source is its
    /// "_MainTex") and its properties; a material without a usable shader copies plainly.
    /// Headless this does nothing.
    static void Blit(RenderImage& source, RenderImage& destination, const Material* material = nullptr);
};
} // namespace ft
