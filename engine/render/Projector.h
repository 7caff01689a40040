#pragma once
// Projects a circle (or its material's texture) onto whatever lies in front of it, as a slide
// projector would: a ground marker under an enemy that shows its sight range. Point the object
// down (rotation [90, 0, 0]) for a marker on the ground below.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <memory>

namespace ft {
class Material;
struct Frustum;

class Projector : public Component
{
public:
    /// Orthographic: a box of 2 x orthographicSize (times aspectRatio across); else a cone.
    bool orthographic = true;
    /// Half the height of the projected area in world units. Level data.
    float orthographicSize = 10.0f;
    /// Vertical opening in degrees when not orthographic.
    float fieldOfView = 60.0f;
    float aspectRatio = 1.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    /// Colour ("_Color") and optional texture ("_MainTex" or "_ShadowTex"); without a texture a
    /// soft-edged circle is drawn. Null draws a faint white circle.
    std::shared_ptr<Material> material;
    /// Layers it does not project onto (bit per layer).
    int ignoreLayers = 0;

    Mat4 viewProjectionMatrix() const;
    Frustum frustum() const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Projector>& type);
};
} // namespace ft
