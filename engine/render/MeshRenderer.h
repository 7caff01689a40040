#pragma once
// Draws the mesh of the object's MeshFilter with its material.
#include "engine/render/Renderer.h"

namespace ft {
class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer
{
public:
    /// Shorthand for levels: a mesh given here goes to the object's MeshFilter on creation (one
    /// is added when missing), which then holds it.
    std::shared_ptr<Mesh> mesh;

    /// The mesh drawn: the MeshFilter's, or null.
    Mesh* drawnMesh() const;
    Bounds bounds() const override;
    void Submit(RenderQueue& queue, const Camera& camera) const override;

    void OnCreate() override;
    static void Describe(TypeBuilder<MeshRenderer>& type);
};
} // namespace ft
