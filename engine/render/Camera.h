#pragma once
// A view into the scene: perspective or orthographic, drawn into its viewport rectangle of the
// screen (or into a render image). All of its maths works headless.
//
// Conventions: screen points are pixels with the origin at the bottom left of the screen;
// viewport points run 0..1 across the camera's own rectangle; in both, z is the distance in
// front of the camera along its forward axis (negative behind it).
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace ft {
struct RenderImage;

/// The six planes of a view volume (normals point inwards), with box and point tests.
struct Frustum
{
    Vec4 planes[6]; ///< left, right, bottom, top, near, far: (n.x, n.y, n.z, d), n . p + d >= 0 inside
    /// Planes of the volume that a view-projection matrix maps to the clip cube.
    static Frustum FromMatrix(const Mat4& viewProjection);
    bool Contains(const Vec3& p) const;
    /// True when the box may touch the volume (conservative near the corners).
    bool Intersects(const Bounds& box) const;
};

class Camera : public Component
{
public:
    enum class ClearFlags
    {
        SolidColor, ///< Fill with clearColor (the sky).
        Depth,      ///< Keep what earlier cameras drew; clear depth only.
        Nothing
    };

    /// Vertical field of view in degrees (perspective). Level data.
    float fieldOfView = 60.0f;
    bool orthographic = false;
    /// Half the view's height in world units (orthographic). Level data.
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Viewport within the screen (or target), normalised 0..1, origin at the bottom left.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Cameras draw in rising depth order; later ones draw over earlier ones.
    float depth = 0.0f;
    ClearFlags clearFlags = ClearFlags::SolidColor;
    /// The sky colour; distance fog fades towards it.
    Color clearColor{0.55f, 0.74f, 0.92f, 1.0f};
    /// Layers drawn (bit per layer); -1 draws all.
    int cullingMask = -1;
    /// Draw into this image instead of the screen (set in code).
    std::shared_ptr<RenderImage> targetTexture;

    /// The enabled camera on an active object tagged "MainCamera" (the first made), or null.
    static Camera* Main(Scene& scene);
    /// Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> AllCameras(Scene& scene);

    /// The camera's viewport in pixels of the screen or its target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    /// World to view space for an eye at the transform's pose (view space looks down -z).
    static Mat4 ViewMatrix(const Transform& eye);
    /// GL-style projection (clip z -1..1); clip distances are kept positive and apart.
    static Mat4 ProjectionMatrix(bool orthographic, float orthographicSize, float fieldOfView, float aspect,
                                 float nearPlane, float farPlane);
    Mat4 worldToCameraMatrix() const { return ViewMatrix(transform()); }
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }
    /// Whether a world-space box lies (at least partly) inside the view volume.
    bool IsVisible(const Bounds& worldBounds) const { return frustum().Intersects(worldBounds); }

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    /// The world point at viewport (x, y) and distance z in front of the camera.
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// The ray from the near plane through a viewport point (z ignored); direction normalised.
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Camera>& type);

private:
    /// Size of what the viewport is measured against: the target's, else the screen's.
    Vec2 surfaceSize() const;
};
} // namespace ft
