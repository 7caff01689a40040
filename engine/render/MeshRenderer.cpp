/*
 * Hands a mesh set on the renderer to the object's MeshFilter at creation, then reads it back from
 * there for bounds and drawing, so the filter is the one place to change the mesh later.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"

namespace ft {
void MeshRenderer::OnCreate()
{
    if (!mesh)
        return;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter)
        filter = &gameObject().AddComponent<MeshFilter>();
    // A mesh already in the filter wins over the renderer's own.
    if (!filter->mesh)
        filter->mesh = mesh;
    mesh.reset(); // the filter holds it from now on, also in copies of this object
}

Mesh* MeshRenderer::drawnMesh() const
{
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const
{
    const Mesh* m = drawnMesh();
    // Without vertices the box shrinks to a point at the object's position.
    if (!m || m->vertexCount() == 0)
        return {transform().position(), Vec3(0.0f)};
    return m->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Submit(RenderQueue& queue, const Camera&) const
{
    const Mesh* m = drawnMesh();
    if (!m || m->empty())
        return;
    queue.meshes.push_back({m, &drawMaterial(), transform().localToWorldMatrix(), bounds(), gameObject().layer()});
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& type)
{
    type.Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
}
} // namespace ft
