#pragma once
// A line through a list of points, drawn as a flat ribbon that always faces the camera (laser
// beams, trails). Width and colour run from the start values to the end values along it.
#include "engine/render/Renderer.h"

#include <vector>

namespace ft {
class LineRenderer : public Renderer
{
public:
    /// The points, in world space when useWorldSpace, else in the object's space. Level data.
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    /// Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    /// Out-of-range indices are reported and ignored.
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }

    /// The points in world space.
    std::vector<Vec3> WorldPoints() const;
    Bounds bounds() const override;
    /// Unlit and blended, so colours with alpha fade the beam.
    const std::shared_ptr<Material>& defaultMaterial() const override;
    void Submit(RenderQueue& queue, const Camera& camera) const override;
    /// The ribbon as seen from `eye` (a position, or for orthographic views the view direction
    /// reversed with `eyeIsDirection`): two vertices per point, two triangles per segment.
    void BuildRibbon(const Vec3& eye, bool eyeIsDirection, std::vector<struct StreamVertex>& vertices,
                     std::vector<uint32_t>& indices) const;

    static void Describe(TypeBuilder<LineRenderer>& type);
};
} // namespace ft
