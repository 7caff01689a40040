#pragma once
// What makes an object visible: the base of mesh and line renderers. Each frame the renderer
// tests every enabled renderer against every enabled camera's view volume (headless too), so
// isVisible() answers "did some camera see this last frame".
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <memory>

namespace ft {
class Material;
class Camera;
class RenderQueue;

class Renderer : public Component
{
public:
    /// World-space box around what it draws.
    virtual Bounds bounds() const = 0;
    /// Inside some enabled camera's view volume when the last frame was drawn.
    bool isVisible() const { return visibleFlag; }

    /// This renderer's own copy of its material, made on first use (so changing it changes no
    /// other object); from then on it is also what sharedMaterial() returns.
    std::shared_ptr<Material> material();
    /// The material as assigned (possibly shared with other renderers); may be null.
    std::shared_ptr<Material> sharedMaterial() const { return materialRef; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    /// Assigns a material this renderer treats as its own.
    void SetMaterial(std::shared_ptr<Material> m);
    /// What it draws with: its material, or defaultMaterial().
    const Material& drawMaterial() const;
    /// Drawn when no material is assigned: white "Diffuse" for meshes.
    virtual const std::shared_ptr<Material>& defaultMaterial() const;

    /// Adds what it draws for this camera (only called when there is a GPU device).
    virtual void Submit(RenderQueue& queue, const Camera& camera) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Renderer>& type);

private:
    friend class RenderSystem;
    std::shared_ptr<Material> materialRef;
    bool ownsMaterial = false;
    bool visibleFlag = false;
};
} // namespace ft
