/*
 * Gives one agent's component access to the state that the navigation system keeps for it in
 * arrays, indexed by the slot taken in OnCreate and returned in OnDestroy. Requests write the
 * route and flags there, and queries read them back, converting mesh positions to world space.
 * Enabling only marks the agent as needing a place; the first call here that depends on it puts
 * the agent on the mesh. Without a slot, requests do nothing and queries return neutral values.
 */
#include "engine/nav/NavAgent.h"

#include "engine/nav/NavMeshSystemImpl.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace ft
{
void NavAgent::Describe(TypeBuilder<NavAgent>& type)
{
    // The strings are the names reflection knows these members by. They are independent of the C++
    // names, so renaming a member does not change its published name, while editing a string does.
    type.Field("speed", &NavAgent::speed)
        .Field("angularSpeed", &NavAgent::angularSpeed)
        .Field("acceleration", &NavAgent::acceleration)
        .Field("stoppingDistance", &NavAgent::stoppingDistance)
        .Field("radius", &NavAgent::radius)
        .Field("height", &NavAgent::height)
        .Field("baseOffset", &NavAgent::baseOffset)
        .Field("autoTraverseOffMeshLink", &NavAgent::autoTraverseOffMeshLink)
        .Field("autoBraking", &NavAgent::autoBraking)
        .Field("avoidance", &NavAgent::avoidance)
        .Handler("ResetPath", &NavAgent::ResetPath)
        .Handler("CompleteOffMeshLink", &NavAgent::CompleteOffMeshLink);
}

void NavAgent::OnCreate()
{
    system = &NavMeshSystem::Get(scene());
    slot = system->impl->Add(*this);
}

void NavAgent::OnDestroy()
{
    // Covers an agent that was never registered or is already removed. Clearing both members
    // afterwards makes later calls take the unregistered path instead of using a slot that is no
    // longer theirs.
    if (!system || slot < 0)
        return;
    system->impl->Remove(slot);
    system = nullptr;
    slot = -1;
}

void NavAgent::OnEnable()
{
    if (!system || slot < 0)
        return;
    auto& m = *system->impl;
    m.SetFlag(slot, nav::Active, true);
    // Back on the mesh where its object stands, before its next move.
    m.ResetRoute(slot);
    // Polygon 0 means not on the mesh. The old polygon is dropped because the object may have been
    // moved while the agent was disabled.
    m.poly[static_cast<size_t>(slot)] = 0;
    m.SetFlag(slot, nav::NeedsPlace, true);
}

void NavAgent::OnDisable()
{
    if (!system || slot < 0)
        return;
    auto& m = *system->impl;
    // The slot stays registered while disabled. Stopped is not among the flags lowered below.
    m.ResetRoute(slot);
    m.SetFlag(slot, nav::Active | nav::Pending | nav::NeedsPlace, false);
}

namespace
{
/// The agent's index when it is registered, else -1.
inline int Slot(const NavMeshSystem* system, int slot) { return system && slot >= 0 ? slot : -1; }
} // namespace

bool NavAgent::SetDestination(const Vec3& target)
{
    const int i = Slot(system, slot);
    if (i < 0)
        return false;
    auto& m = *system->impl;
    const size_t k = static_cast<size_t>(i);
    // Requests from a disabled agent, or without a mesh, are refused before they reach the
    // statistics.
    if (!(m.flags[k] & nav::Active) || !system->EnsureMesh())
        return false;
    // Placement has to come before the polygon test, or a request made right after enabling would
    // fail.
    if (m.flags[k] & nav::NeedsPlace)
        m.PlaceFromBody(i);
    if (!m.poly[k])
        return false;
    // The distance compared below is squared, so 1e-10 means the two targets lie within 0.00001 of
    // each other.
    nav::Route& r = m.route[k];
    // Asked again for where it already goes: nothing to do, unless the search for it found no way
    // (it is tried again: the mesh or the agent's place may have changed since).
    if ((m.flags[k] & nav::HasDestination) && math::SqrDistance(target, r.requested) < 1e-10f &&
        ((m.flags[k] & nav::Pending) || r.status != NavPath::Invalid))
        return true;
    // A goal that moves within its polygon (a walking target followed every frame) needs no
    // search: it is the nearest polygon already, as long as it stays within a step of the floor.
    const Vec3 meshTarget = m.ToMesh(target);
    // A `ref` of 0 means no polygon yet. The stored goal polygon is checked for validity before
    // use, as a reference can outlive the mesh data it came from.
    Vec3 on;
    dtPolyRef ref = 0;
    if ((m.flags[k] & nav::HasDestination) && r.goalRef && m.mesh->isValidPolyRef(r.goalRef) &&
        m.Contains(r.goalRef, meshTarget))
    {
        // Contains alone could accept a point on another storey. With a climb of 0.4, a target 3
        // above the old goal polygon goes to the full search instead.
        const float h = m.SurfaceHeight(r.goalRef, meshTarget);
        if (std::fabs(h - meshTarget.y) <= m.walkableClimb)
        {
            ref = r.goalRef;
            on = Vec3(meshTarget.x, h, meshTarget.z);
        }
    }
    if (!ref)
        ref = m.Nearest(meshTarget, m.extents, on);
    ++m.stats.requests;
    // Nothing of the route has been overwritten yet, so a failed request leaves the earlier
    // destination in force.
    if (!ref)
    {
        ++m.stats.failures;
        return false;
    }
    // The target is kept as asked, for destination() and the repeat test above, while `goal` holds
    // the point on the mesh.
    r.requested = target;
    r.goal = on;
    r.goalRef = ref;
    m.SetFlag(i, nav::HasDestination, true);
    // RequestPath gets only the index, so goal, polygon and flag must be stored first. Returning
    // true means the goal was found on the mesh, not that a route reaches it.
    m.RequestPath(i);
    return true;
}

Vec3 NavAgent::destination() const
{
    const int i = Slot(system, slot);
    if (i < 0 || !(system->impl->flags[static_cast<size_t>(i)] & nav::HasDestination))
        return transform().position();
    return system->impl->route[static_cast<size_t>(i)].requested;
}

Vec3 NavAgent::velocity() const
{
    const int i = Slot(system, slot);
    return i < 0 ? Vec3(0.0f) : system->impl->vel[static_cast<size_t>(i)];
}

Vec3 NavAgent::desiredVelocity() const
{
    const int i = Slot(system, slot);
    return i < 0 ? Vec3(0.0f) : system->impl->desiredVel[static_cast<size_t>(i)];
}

bool NavAgent::hasPath() const
{
    const int i = Slot(system, slot);
    if (i < 0)
        return false;
    const auto& m = *system->impl;
    return m.motion[static_cast<size_t>(i)] != nav::Motion::Idle && m.route[static_cast<size_t>(i)].HasCorners();
}

bool NavAgent::pathPending() const
{
    const int i = Slot(system, slot);
    return i >= 0 && (system->impl->flags[static_cast<size_t>(i)] & nav::Pending);
}

float NavAgent::remainingDistance() const
{
    const int i = Slot(system, slot);
    if (i < 0)
        return 0.0f;
    // Infinity while the search is pending keeps a caller's "close enough" test from passing
    // before the route is known. With neither path nor search the distance is 0.
    if (!hasPath())
        return pathPending() ? INFINITY : 0.0f;
    return system->impl->Remaining(i);
}

NavPath::Status NavAgent::pathStatus() const
{
    const int i = Slot(system, slot);
    return i < 0 ? NavPath::Invalid : system->impl->route[static_cast<size_t>(i)].status;
}

Vec3 NavAgent::steeringTarget() const
{
    const int i = Slot(system, slot);
    if (i < 0)
        return transform().position();
    const auto& m = *system->impl;
    const size_t k = static_cast<size_t>(i);
    if (!hasPath())
        return m.ToWorld(m.pos[k]);
    const nav::Route& r = m.route[k];
    // While crossing a link the agent heads for its far end, not for the next corner.
    if (m.motion[k] == nav::Motion::OnLink)
        return m.ToWorld(r.linkEnd);
    return m.ToWorld(r.corners[static_cast<size_t>(r.next)]);
}

NavPath NavAgent::path() const
{
    NavPath p;
    const int i = Slot(system, slot);
    if (i < 0 || !hasPath())
        return p;
    const auto& m = *system->impl;
    const size_t k = static_cast<size_t>(i);
    const nav::Route& r = m.route[k];
    p.status = r.status;
    p.corners.push_back(m.ToWorld(m.pos[k]));
    // On a link, the corners up to and including linkCorner are left out: with linkCorner 2 and
    // five corners, the path is the agent's position followed by corners 3 and 4.
    const int from = m.motion[k] == nav::Motion::OnLink ? r.linkCorner + 1 : r.next;
    for (int c = from; c < r.cornerCount; ++c)
        p.corners.push_back(m.ToWorld(r.corners[static_cast<size_t>(c)]));
    return p;
}

bool NavAgent::isOnNavMesh() const
{
    const int i = Slot(system, slot);
    if (i < 0)
        return false;
    auto& m = *system->impl;
    const size_t k = static_cast<size_t>(i);
    // Although const, this query may place the agent, so asking right after enabling gives a real
    // answer.
    if ((m.flags[k] & nav::Active) && (m.flags[k] & nav::NeedsPlace) && system->EnsureMesh())
        m.PlaceFromBody(i);
    return (m.flags[k] & nav::Active) && m.poly[k] != 0;
}

bool NavAgent::isStopped() const
{
    const int i = Slot(system, slot);
    return i >= 0 && (system->impl->flags[static_cast<size_t>(i)] & nav::Stopped);
}

void NavAgent::SetStopped(bool stopped)
{
    // Only the flag changes. Destination and route are kept, unlike in ResetPath.
    const int i = Slot(system, slot);
    if (i >= 0)
        system->impl->SetFlag(i, nav::Stopped, stopped);
}

bool NavAgent::Warp(const Vec3& position)
{
    const int i = Slot(system, slot);
    if (i < 0 || !(system->impl->flags[static_cast<size_t>(i)] & nav::Active) || !system->EnsureMesh())
        return false;
    auto& m = *system->impl;
    Vec3 on;
    // Tested before Place, so a failed warp does not disturb the agent's present position. `on`
    // serves only this test; Place receives the position as asked.
    if (!m.Nearest(m.ToMesh(position), m.extents, on))
        return false; // nowhere near the mesh: it stays where it is
    m.Place(i, m.ToMesh(position));
    return m.poly[static_cast<size_t>(i)] != 0;
}

void NavAgent::ResetPath()
{
    const int i = Slot(system, slot);
    if (i < 0)
        return;
    auto& m = *system->impl;
    m.ResetRoute(i);
    // Set after ResetRoute so that the status ends as Invalid. With HasDestination lowered as
    // well, asking for the same target again starts a new search.
    m.route[static_cast<size_t>(i)].status = NavPath::Invalid;
    m.SetFlag(i, nav::HasDestination | nav::Pending, false);
}

bool NavAgent::isOnOffMeshLink() const
{
    const int i = Slot(system, slot);
    return i >= 0 && system->impl->motion[static_cast<size_t>(i)] == nav::Motion::OnLink;
}

OffMeshLinkData NavAgent::currentOffMeshLinkData() const
{
    const int i = Slot(system, slot);
    return i < 0 ? OffMeshLinkData{} : system->impl->LinkData(i);
}

void NavAgent::CompleteOffMeshLink()
{
    const int i = Slot(system, slot);
    // Completing is accepted only during a crossing, so a late or repeated call does nothing.
    if (i < 0 || system->impl->motion[static_cast<size_t>(i)] != nav::Motion::OnLink)
        return;
    auto& m = *system->impl;
    m.CompleteLink(i);
    m.WriteBody(i, true, 0.0f);
}

bool NavAgent::CalculatePath(const Vec3& target, NavPath& result) const
{
    if (!system)
    {
        // The caller's path is emptied so that a failure cannot leave an earlier result in it.
        result.Clear();
        return false;
    }
    const int i = Slot(system, slot);
    const bool placed = i >= 0 && system->impl->poly[static_cast<size_t>(i)] != 0;
    // An agent not on the mesh starts from its object, lowered by baseOffset: at height 1.5 with
    // an offset of 0.5 the query starts at 1.0. The agent's own route is not used or changed here.
    const Vec3 from = placed ? system->impl->ToWorld(system->impl->pos[static_cast<size_t>(i)])
                             : transform().position() - Vec3(0.0f, baseOffset, 0.0f);
    return system->CalculatePath(from, target, result);
}
} // namespace ft
