#pragma once
// Draws the crosshair texture as a square in the middle of the screen, re-centred every frame so
// it stays put when the screen turns or resizes.
#include "engine/scene/Component.h"

#include <memory>

namespace ft
{
class Texture;

class Crosshairs : public Component
{
public:
    /// The image to draw. Level data.
    std::shared_ptr<Texture> crosshairs;
    /// Side of the drawn square, pixels. Level data.
    int drawSize = 32;

    /// Where the image goes: GUI pixels, y from the top.
    const Rect& DrawRect() const { return drawRect; }

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnGui() override;

    static void Describe(TypeBuilder<Crosshairs>& type);

private:
    float halfSize = 0.0f;
    Rect drawRect;
    bool reportedMissing = false;
};
} // namespace ft
