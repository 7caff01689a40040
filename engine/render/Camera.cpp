/*
 * Turns a camera's pose and lens fields into matrices, frustum planes and conversions between
 * world, viewport and screen points. surfaceSize gives the target or screen size, pixelRect clips
 * the viewport to it, and aspect feeds both projection and unprojection. World to viewport goes
 * through the view-projection matrix, while the way back is built from the transform's axes, so
 * both must agree on lens and aspect. OnEnable and OnDisable keep the camera in the RenderSystem's
 * list, which AllCameras reads.
 */
#include "engine/render/Camera.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace ft {
// --- Frustum ---------------------------------------------------------------------------------

Frustum Frustum::FromMatrix(const Mat4& m)
{
    // Rows of the matrix (GLM stores columns); each plane is a sum or difference of two rows.
    auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // A clip point is inside when -w <= x <= w, so x + w >= 0 makes row 3 plus row 0 the left
    // plane. The near plane follows the same form because clip z starts at -w, not at 0.
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (Vec4& p : f.planes)
    {
        // Dividing by the normal's length makes plane.w a distance in world units; a zero normal
        // is left alone to avoid NaN.
        float len = glm::length(Vec3(p));
        if (len > 0.0f)
            p /= len;
    }
    return f;
}

bool Frustum::Contains(const Vec3& p) const
{
    for (const Vec4& plane : planes)
        if (glm::dot(Vec3(plane), p) + plane.w < 0.0f)
            return false;
    return true;
}

bool Frustum::Intersects(const Bounds& box) const
{
    for (const Vec4& plane : planes)
    {
        Vec3 n(plane);
        // Distance of the box corner furthest along the plane's inward normal.
        float reach = glm::dot(glm::abs(n), box.extents);
        // If even that corner is behind one plane, the whole box is outside. A centre 1 behind the
        // plane with a reach of 2 gives -1 + 2 = 1, so the box is kept.
        if (glm::dot(n, box.center) + reach + plane.w < 0.0f)
            return false;
    }
    return true;
}

// --- Camera ----------------------------------------------------------------------------------

Camera* Camera::Main(Scene& scene)
{
    // By tag rather than by the drawing list, so it answers during level creation too.
    for (GameObject* o : scene.FindObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>(); c && c->enabled())
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras(Scene& scene)
{
    std::vector<Camera*> out;
    if (RenderSystem* rs = scene.FindSystem<RenderSystem>())
        for (Camera* c : rs->cameras())
            if (c->isActiveAndEnabled())
                out.push_back(c);
    return out;
}

void Camera::OnEnable()
{
    scene().System<RenderSystem>().Add(*this);
}
void Camera::OnDisable()
{
    scene().System<RenderSystem>().Remove(*this);
}

Vec2 Camera::surfaceSize() const
{
    if (targetTexture)
        return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const
{
    // The viewport is clipped to the surface, as a rectangle hanging off an edge would be.
    float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
    // Far edges are clamped separately, so x = -0.25 with width 0.5 covers 0 to 0.25, which is 200
    // pixels of an 800-pixel surface.
    float x1 = math::Clamp01(rect.x + rect.width), y1 = math::Clamp01(rect.y + rect.height);
    Vec2 s = surfaceSize();
    return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

int Camera::pixelWidth() const
{
    // A viewport clipped away to nothing still reports one pixel.
    return std::max(1, static_cast<int>(std::lround(pixelRect().width)));
}
int Camera::pixelHeight() const
{
    return std::max(1, static_cast<int>(std::lround(pixelRect().height)));
}

float Camera::aspect() const
{
    Rect r = pixelRect();
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Mat4 Camera::ViewMatrix(const Transform& eye)
{
    // Only position and rotation are used, so a scaled object does not stretch its view.
    Mat4 pose = glm::translate(Mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
    // View space looks down -z (the GL convention); the world looks down +z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(bool ortho, float size, float fov, float aspectRatio, float nearPlane, float farPlane)
{
    // Both projections divide by f - n, and perspective also needs n above 0. Near 0.3 with far
    // 0.1 becomes far 0.301.
    float n = std::max(1e-4f, nearPlane);
    float f = std::max(n + 1e-3f, farPlane);
    float a = aspectRatio > 0.0f ? aspectRatio : 1.0f;
    if (ortho)
        return glm::ortho(-size * a, size * a, -size, size, n, f);
    return glm::perspective(math::Clamp(fov, 0.01f, 179.0f) * math::deg2Rad, a, n, f);
}

Mat4 Camera::projectionMatrix() const
{
    return ProjectionMatrix(orthographic, orthographicSize, fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const
{
    Vec4 clip = viewProjectionMatrix() * Vec4(world, 1.0f);
    float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    // Clip z is not linear in perspective, so the distance is measured along the forward axis, as
    // ViewportToWorldPoint expects it.
    float distance = glm::dot(world - transform().position(), transform().forward());
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, distance};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const
{
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const
{
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const
{
    // In perspective the half height grows with distance: 60 degrees at distance 10 gives 10 *
    // tan(30) = 5.77.
    float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * math::deg2Rad);
    float halfW = halfH * aspect();
    const Transform& t = transform();
    return t.position() + t.right() * ((2.0f * v.x - 1.0f) * halfW) + t.up() * ((2.0f * v.y - 1.0f) * halfH) +
           t.forward() * v.z;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vec3& v) const
{
    Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    // Perspective rays spread from the eye through the near point; orthographic ones all run
    // parallel to forward.
    Vec3 dir = orthographic ? transform().forward() : math::Normalized(onNear - transform().position());
    return {onNear, dir};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const
{
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::Describe(TypeBuilder<Camera>& type)
{
    // These names are the keys in level data, so renaming one orphans saved values. targetTexture
    // is not declared and so is not saved.
    type.Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("clearColor", &Camera::clearColor)
        .Field("cullingMask", &Camera::cullingMask);
}
} // namespace ft
