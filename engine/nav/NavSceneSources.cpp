/*
 * Turns a scene's colliders into triangle sources for the navigation mesh bake. CollectNavSources
 * filters the colliders, then builds one source for each shape it accepts and appends it to out,
 * which is never cleared, so repeated calls accumulate. Vertices stay in local units; position,
 * rotation and scale travel in localToWorld. Spheres and capsules share AddRoundShell, which
 * builds around local y, and AxisFrame then turns the shell onto the capsule's axis.
 */
#include "engine/nav/NavSceneSources.h"

#include "engine/nav/NavAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cmath>

namespace ft
{
namespace
{
constexpr int sides = 12;     // facets around spheres and capsules
constexpr int hemiRings = 3;  // latitude steps from a pole to the equator

/// A capsule of `radius` whose cap centres lie `half` either side of the centre along local y; a
/// sphere when `half` is 0.
void AddRoundShell(NavSourceMesh& m, float radius, float half)
{
    // Rings must be added bottom to top, because the side bands join neighbouring entries of rows.
    std::vector<uint32_t> rows; // first vertex of each ring, bottom to top
    auto ring = [&](float y, float r) {
        rows.push_back(static_cast<uint32_t>(m.vertices.size()));
        for (int s = 0; s < sides; ++s)
        {
            const float a = 2.0f * math::pi * static_cast<float>(s) / sides;
            m.vertices.emplace_back(std::cos(a) * r, y, std::sin(a) * r);
        }
    };
    for (int k = 1; k <= hemiRings; ++k)
    {
        // The lower cap takes -60, -30 and 0 degrees for k = 1, 2, 3. The pole is left out, as it
        // is a single vertex added later.
        const float phi = math::pi * 0.5f * static_cast<float>(k - hemiRings) / hemiRings;
        ring(-half + radius * std::sin(phi), radius * std::cos(phi));
    }
    // A capsule needs a second equator ring to end its cylinder. A sphere starts at 30 degrees
    // instead, since a ring at 0 would coincide with the lower cap's last one and make a band of
    // zero-area triangles. That gives 6 rings for a capsule and 5 for a sphere.
    for (int k = half > 0.0f ? 0 : 1; k < hemiRings; ++k)
    {
        const float phi = math::pi * 0.5f * static_cast<float>(k) / hemiRings;
        ring(half + radius * std::sin(phi), radius * std::cos(phi));
    }
    const auto bottom = static_cast<uint32_t>(m.vertices.size());
    m.vertices.emplace_back(0.0f, -half - radius, 0.0f);
    const auto top = static_cast<uint32_t>(m.vertices.size());
    m.vertices.emplace_back(0.0f, half + radius, 0.0f);
    for (uint32_t s = 0; s < sides; ++s)
    {
        // Wraps the last facet back to the first: s = 11 gives t = 0.
        const uint32_t t = (s + 1) % sides;
        // The fans and bands all wind counter-clockwise seen from outside; the top fan takes t
        // before s to keep that.
        m.indices.insert(m.indices.end(), {bottom, rows.front() + s, rows.front() + t});
        m.indices.insert(m.indices.end(), {top, rows.back() + t, rows.back() + s});
        for (size_t r = 0; r + 1 < rows.size(); ++r)
        {
            const uint32_t a = rows[r] + s, b = rows[r] + t, c = rows[r + 1] + s, d = rows[r + 1] + t;
            m.indices.insert(m.indices.end(), {a, c, d, a, d, b});
        }
    }
}

/// Rotation taking local y onto the capsule's axis (0 x, 1 y, 2 z).
Mat4 AxisFrame(int axis)
{
    // The sign of the quarter turn makes no difference to the capsule, whose two ends are alike.
    if (axis == 0)
        return glm::mat4_cast(math::AngleAxis(-90.0f, math::forward));
    if (axis == 2)
        return glm::mat4_cast(math::AngleAxis(90.0f, math::right));
    return Mat4(1.0f);
}
} // namespace

void CollectNavSources(Scene& scene, std::vector<NavSourceMesh>& out, const NavSourceFilter& filter)
{
    for (Collider* c : scene.FindObjectsOfType<Collider>())
    {
        // The controller needs its own test because it is itself a Collider. The mask is shifted
        // before the and, so layer 3 is taken when bit 3 is set.
        if (!c->enabled() || c->isTrigger || dynamic_cast<CharacterController*>(c) ||
            !(filter.layerMask >> c->gameObject().layer() & 1u) || c->GetComponentInParent<RigidBody>() ||
            c->GetComponentInParent<NavAgent>())
            continue;
        if (filter.under && &c->transform() != filter.under && !c->transform().IsChildOf(*filter.under))
            continue;
        const ColliderShape shape = c->Shape();
        const Mat4& world = c->transform().localToWorldMatrix();
        switch (shape.kind)
        {
        case ColliderShape::Kind::Box:
            out.push_back(NavSourceMesh::Box(shape.center, shape.size, world));
            break;
        case ColliderShape::Kind::Sphere:
        case ColliderShape::Kind::Capsule:
        {
            NavSourceMesh m;
            // Half the cylinder without its caps: height 2 and radius 0.5 give 0.5. A height below
            // twice the radius gives 0, hence a sphere.
            const float half = shape.kind == ColliderShape::Kind::Capsule
                                   ? std::max(0.0f, shape.height * 0.5f - shape.radius)
                                   : 0.0f;
            // The minimum radius keeps the shell from collapsing into zero-area triangles.
            AddRoundShell(m, std::max(shape.radius, 1e-3f), half);
            const int axis = shape.kind == ColliderShape::Kind::Capsule ? shape.axis : 1;
            // Applied right to left: turn onto the axis, shift to the centre, then the object's
            // own transform. Swapping the first two would rotate the centre offset as well.
            m.localToWorld = world * glm::translate(Mat4(1.0f), shape.center) * AxisFrame(axis);
            out.push_back(std::move(m));
            break;
        }
        case ColliderShape::Kind::Mesh:
            if (shape.mesh && !shape.mesh->indices().empty())
            {
                NavSourceMesh m;
                m.vertices = shape.mesh->vertices();
                m.indices = shape.mesh->indices();
                m.localToWorld = world;
                out.push_back(std::move(m));
            }
            break;
        }
    }
}
} // namespace ft
