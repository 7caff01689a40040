/*
 * Turns a list of points into a flat ribbon that faces the camera. Submit picks the eye from the
 * camera's projection, BuildRibbon makes two vertices per point and two triangles per segment in
 * world space, and the result joins the queue as a stream draw. No geometry is kept between calls,
 * so edited points, widths or colours show from the next Submit on.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace ft {
const std::shared_ptr<Material>& LineRenderer::defaultMaterial() const
{
    // Made on the first call and shared by every line renderer, so a change to it shows on all
    // that use it.
    static const std::shared_ptr<Material> line = [] {
        auto m = std::make_shared<Material>(Shader::TryFind("Hidden/Line"));
        m->name = "Default-Line";
        return m;
    }();
    return line;
}

void LineRenderer::SetPositionCount(int count)
{
    count = std::max(0, count);
    // Added points repeat the last one, so growing the line does not draw a stray segment to the
    // origin.
    Vec3 fill = positions.empty() ? Vec3(0.0f) : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vec3& p)
{
    if (index < 0 || index >= positionCount())
    {
        Log::Error("LineRenderer on '" + name() + "': SetPosition(" + std::to_string(index) + ") is outside its " +
                   std::to_string(positionCount()) + " points");
        return;
    }
    positions[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const
{
    if (index < 0 || index >= positionCount())
        return Vec3(0.0f);
    return positions[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::WorldPoints() const
{
    if (useWorldSpace)
        return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    const Mat4& m = transform().localToWorldMatrix();
    for (const Vec3& p : positions)
        out.push_back(math::TransformPoint(m, p));
    return out;
}

Bounds LineRenderer::bounds() const
{
    std::vector<Vec3> points = WorldPoints();
    if (points.empty())
        return {transform().position(), Vec3(0.0f)};
    Bounds b{points[0], Vec3(0.0f)};
    for (const Vec3& p : points)
        b.Encapsulate(p);
    // Half the wider end covers the ribbon whichever way it turns: widths 0.2 and 0.6 add 0.3 on
    // each axis.
    b.extents += Vec3(std::max(startWidth, endWidth) * 0.5f);
    return b;
}

void LineRenderer::BuildRibbon(const Vec3& eye, bool eyeIsDirection, std::vector<StreamVertex>& vertices,
                               std::vector<uint32_t>& indices) const
{
    std::vector<Vec3> points = WorldPoints();
    vertices.clear();
    indices.clear();
    if (points.size() < 2)
        return;
    // Distance from the start to each point, so width and colour blend by length: points at 0, 1
    // and 4 get t = 0, 0.25 and 1.
    std::vector<float> along(points.size(), 0.0f);
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + math::Distance(points[i - 1], points[i]);
    float total = along.back();
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vec3& p = points[i];
        // Inner points take the direction between both neighbours, so adjoining segments share one
        // edge at a corner; end points use their single segment.
        Vec3 tangent = math::Normalized(points[std::min(i + 1, points.size() - 1)] - points[i > 0 ? i - 1 : 0]);
        Vec3 toEye = eyeIsDirection ? eye : math::Normalized(eye - p);
        Vec3 side = math::Normalized(glm::cross(tangent, toEye));
        if (side == Vec3(0.0f)) // looking straight along the line: any sideways will do
            side = math::Normalized(glm::cross(tangent, math::up));
        if (side == Vec3(0.0f))
            side = math::right;
        // When all points coincide, the index replaces length to avoid dividing by zero.
        float t = total > 0.0f ? along[i] / total : static_cast<float>(i) / static_cast<float>(points.size() - 1);
        float halfWidth = math::LerpUnclamped(startWidth, endWidth, t) * 0.5f;
        Vec4 color = glm::mix(startColor.ToVec4(), endColor.ToVec4(), t);
        vertices.push_back({p - side * halfWidth, color});
        vertices.push_back({p + side * halfWidth, color});
        if (i > 0)
        {
            // Joins this point's vertex pair to the previous one: i = 2 gives b = 2 and triangles
            // 2, 3, 5 and 2, 5, 4.
            auto b = static_cast<uint32_t>(2 * (i - 1));
            indices.insert(indices.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
}

void LineRenderer::Submit(RenderQueue& queue, const Camera& camera) const
{
    StreamDraw draw;
    // Orthographic view rays are parallel, so one direction serves every point.
    if (camera.orthographic)
        BuildRibbon(-camera.transform().forward(), true, draw.vertices, draw.indices);
    else
        BuildRibbon(camera.transform().position(), false, draw.vertices, draw.indices);
    if (draw.indices.empty())
        return;
    draw.material = &drawMaterial();
    draw.center = bounds().center;
    queue.streams.push_back(std::move(draw));
}

void LineRenderer::Describe(TypeBuilder<LineRenderer>& type)
{
    type.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace);
}
} // namespace ft
