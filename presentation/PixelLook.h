#pragma once
// The pixel-art look for any level: its main camera gets the pixel camera, the pixel snapping
// and the palette effect (`fourtowers --look pixel`).
namespace ft
{
class Scene;

class PixelLook
{
public:
    /// The game's own 16-colour palette, one colour per pixel.
    static constexpr const char* paletteAsset = "textures/pixel_palette.png";

    /// Equips the scene's main camera; a camera that already has a PixelCamera is left as the
    /// level made it. Returns false (and says why in the log) when there is no main camera.
    static bool Apply(Scene& scene);
    /// Takes the look off the main camera again: the camera draws the whole screen in full colour.
    static void Remove(Scene& scene);
};
} // namespace ft
