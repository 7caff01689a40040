/*
 * Builds the projector's view volume with the same matrix helpers a camera uses, and keeps the
 * component in the scene's RenderSystem list while it is enabled. The draw pass there asks for the
 * frustum to pick receivers and for the matrix to place the picture.
 */
#include "engine/render/Projector.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace ft {
Mat4 Projector::viewProjectionMatrix() const
{
    // Projection times view: a world point goes into the projector's space first, then gets
    // projected.
    return Camera::ProjectionMatrix(orthographic, orthographicSize, fieldOfView, aspectRatio, nearClipPlane,
                                    farClipPlane) *
           Camera::ViewMatrix(transform());
}

Frustum Projector::frustum() const
{
    return Frustum::FromMatrix(viewProjectionMatrix());
}

void Projector::OnEnable()
{
    scene().System<RenderSystem>().Add(*this);
}
void Projector::OnDisable()
{
    scene().System<RenderSystem>().Remove(*this);
}

void Projector::Describe(TypeBuilder<Projector>& type)
{
    type.Field("orthographic", &Projector::orthographic)
        .Field("orthographicSize", &Projector::orthographicSize)
        .Field("fieldOfView", &Projector::fieldOfView)
        .Field("aspectRatio", &Projector::aspectRatio)
        .Field("nearClipPlane", &Projector::nearClipPlane)
        .Field("farClipPlane", &Projector::farClipPlane)
        .Field("material", &Projector::material)
        .Field("ignoreLayers", &Projector::ignoreLayers);
}
} // namespace ft
