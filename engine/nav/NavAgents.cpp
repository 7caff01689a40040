// The agents of the navigation system: registration, placement on the mesh, path requests, and the
// per-frame walk. An agent without neighbours (or with avoidance off) walks exactly along its
// string-pulled corners, which lie inside its polygon corridor, so it needs no mesh query per frame:
// it tracks the polygon under it with a point-in-polygon test and reads the height from a plane.
// Only agents with avoidance on and others close by steer freely (NavAvoidance.cpp).
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSystemImpl.h"
#include "engine/scene/Transform.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace ft
{
using nav::arriveEpsilon;
using nav::Horizontal2;
using nav::maxNeighbours;
using nav::maxVisited;
using nav::Motion;
using nav::Route;

namespace
{
/// The yaw of an agent whose object was turned by someone else; agents that never turn their
/// object themselves (a controller that steers the body) then never pay for reading it.
constexpr float unknownYaw = std::numeric_limits<float>::quiet_NaN();
/// A goal may move this far by cheap corridor re-targeting before a full search is made again.
constexpr float retargetLimit = 2.0f;

inline Quat YawRotation(float degrees)
{
    const float h = degrees * math::deg2Rad * 0.5f;
    return Quat(std::cos(h), 0.0f, std::sin(h), 0.0f);
}

inline float YawOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * math::rad2Deg; }

} // namespace

void Route::Allocate()
{
    // Sized for a short path: sized for the longest, thousands of agents would hold kilobytes
    // each they never use. A longer path grows them once, and they keep that size.
    FitCorners(initialCorners);
    FitCorridor(initialPolys);
}

void Route::FitCorners(int n)
{
    const size_t want = static_cast<size_t>(std::min(n, maxCorners));
    if (corners.size() >= want)
        return;
    corners.resize(want);
    cornerFlags.resize(want);
    cornerRefs.resize(want);
    toEnd.resize(want);
}

void Route::FitCorridor(int n)
{
    const size_t want = static_cast<size_t>(std::min(n, maxPathPolys));
    if (corridor.size() < want)
        corridor.resize(want);
}

// ---- Registration and flags ---------------------------------------------------------------------

int NavMeshSystem::Impl::Add(NavAgent& agent)
{
    const int i = static_cast<int>(owner.size());
    Transform& t = agent.transform();
    owner.push_back(&agent);
    body.push_back(&t);
    bodyVersion.push_back(t.version());
    pos.push_back(ToMesh(t.position() - Vec3(0.0f, agent.baseOffset, 0.0f)));
    vel.emplace_back(0.0f);
    desiredVel.emplace_back(0.0f);
    speedNow.push_back(0.0f);
    yaw.push_back(YawOf(t.forward()));
    rad.push_back(agent.radius);
    poly.push_back(0);
    motion.push_back(Motion::Idle);
    flags.push_back(agent.avoidance ? nav::Avoiding : 0);
    route.emplace_back();
    route.back().Allocate();
    return i;
}

void NavMeshSystem::Impl::Remove(int i)
{
    SetFlag(i, nav::Pending | nav::NeedsPlace, false);
    const size_t k = static_cast<size_t>(i), last = owner.size() - 1;
    if (k != last)
    {
        owner[k] = owner[last];
        owner[k]->slot = i;
        body[k] = body[last];
        bodyVersion[k] = bodyVersion[last];
        pos[k] = pos[last];
        vel[k] = vel[last];
        desiredVel[k] = desiredVel[last];
        speedNow[k] = speedNow[last];
        yaw[k] = yaw[last];
        rad[k] = rad[last];
        poly[k] = poly[last];
        motion[k] = motion[last];
        flags[k] = flags[last];
        std::swap(route[k], route[last]);
    }
    owner.pop_back();
    body.pop_back();
    bodyVersion.pop_back();
    pos.pop_back();
    vel.pop_back();
    desiredVel.pop_back();
    speedNow.pop_back();
    yaw.pop_back();
    rad.pop_back();
    poly.pop_back();
    motion.pop_back();
    flags.pop_back();
    route.pop_back();
    if (pendingCursor >= owner.size())
        pendingCursor = 0;
}

// ---- Placement ----------------------------------------------------------------------------------

void NavMeshSystem::Impl::ResetRoute(int i)
{
    const size_t k = static_cast<size_t>(i);
    route[k].Clear();
    motion[k] = Motion::Idle;
    vel[k] = Vec3(0.0f);
    desiredVel[k] = Vec3(0.0f);
    speedNow[k] = 0.0f;
    SetFlag(i, nav::Traversing, false);
}

void NavMeshSystem::Impl::Place(int i, const Vec3& feet)
{
    const size_t k = static_cast<size_t>(i);
    ResetRoute(i);
    pos[k] = feet;
    poly[k] = 0;
    if (!mesh)
    {
        SetFlag(i, nav::NeedsPlace, true); // tried again once there is a mesh
        return;
    }
    SetFlag(i, nav::NeedsPlace, false);
    Vec3 on;
    const dtPolyRef ref = Nearest(feet, extents, on);
    if (!ref)
        return; // off the mesh: it stays put until it is moved or the mesh changes
    poly[k] = ref;
    pos[k] = on;
    if (flags[k] & nav::HasDestination)
        SetFlag(i, nav::Pending, true);
    WriteBody(i, true, 0.0f);
}

void NavMeshSystem::Impl::PlaceFromBody(int i)
{
    const size_t k = static_cast<size_t>(i);
    Place(i, ToMesh(body[k]->position() - Vec3(0.0f, owner[k]->baseOffset, 0.0f)));
}

void NavMeshSystem::Impl::PlaceWaiting()
{
    if (placeCount == 0 || !mesh)
        return;
    for (size_t k = 0; k < owner.size() && placeCount > 0; ++k)
        if ((flags[k] & nav::NeedsPlace) && (flags[k] & nav::Active))
            PlaceFromBody(static_cast<int>(k));
}

void NavMeshSystem::Impl::Reseat()
{
    for (size_t k = 0; k < owner.size(); ++k)
    {
        const int i = static_cast<int>(k);
        if (!(flags[k] & nav::Active))
        {
            ResetRoute(i); // placed again when it is enabled
            poly[k] = 0;
            continue;
        }
        // Where it stands now: its simulated position, or its object when it never got on a mesh.
        const Vec3 feet = poly[k] ? pos[k] : ToMesh(body[k]->position() - Vec3(0.0f, owner[k]->baseOffset, 0.0f));
        Place(i, feet);
    }
    ProcessRequests(INT_MAX);
}

// ---- Path requests ------------------------------------------------------------------------------

void NavMeshSystem::Impl::RequestPath(int i) { SetFlag(i, nav::Pending, true); }

void NavMeshSystem::Impl::ProcessRequests(int budget)
{
    if (pendingCount == 0 || !mesh)
        return;
    const size_t n = owner.size();
    size_t resume = pendingCursor;
    for (size_t step = 0; step < n && pendingCount > 0; ++step)
    {
        const size_t k = (pendingCursor + step) % n;
        const int i = static_cast<int>(k);
        if (!(flags[k] & nav::Pending))
            continue;
        if (!(flags[k] & nav::Active))
        {
            SetFlag(i, nav::Pending, false); // asked again when it is enabled
            continue;
        }
        if (flags[k] & nav::NeedsPlace)
            PlaceFromBody(i);
        if (!poly[k])
        {
            SetFlag(i, nav::Pending, false);
            route[k].status = NavPath::Invalid;
            continue;
        }
        if (motion[k] == Motion::OnLink)
            continue; // planned once it is off the link
        if (Retarget(i))
        {
            SetFlag(i, nav::Pending, false);
            continue;
        }
        if (budget <= 0)
            continue;
        --budget;
        resume = (k + 1) % n;
        Plan(i);
        SetFlag(i, nav::Pending, false);
    }
    pendingCursor = resume;
}

bool NavMeshSystem::Impl::Retarget(int i)
{
    const size_t k = static_cast<size_t>(i);
    Route& r = route[k];
    if (motion[k] != Motion::Walking || r.status != NavPath::Complete || r.cornersCut || r.corridorCount == 0 ||
        r.polyIndex >= r.corridorCount)
        return false;
    const float moved = math::Distance(r.goal, r.planned);
    if (moved < 1e-5f)
        return true;
    if (r.drift + moved > retargetLimit)
        return false;
    dtPolyRef visited[maxVisited];
    int visitedCount = 0;
    Vec3 reached;
    const dtPolyRef last = r.corridor[static_cast<size_t>(r.corridorCount - 1)];
    const bool goalWellInside = last == r.goalRef && WellInside(last, r.goal);
    if (goalWellInside)
    {
        // The goal moved inside the corridor's last polygon: the surface walk would stop there
        // at once, at the goal itself.
        visited[0] = last;
        visitedCount = 1;
        reached = r.goal;
    }
    else if (dtStatusFailed(query->moveAlongSurface(last, &r.planned.x, &r.goal.x, &filter, &reached.x, visited,
                                                    &visitedCount, maxVisited)) ||
             visitedCount == 0)
        return false;
    // Only a goal that slid in the open is cheap; round a wall a real search finds the better way.
    if (Horizontal2(reached - r.goal) > 1e-6f || visited[visitedCount - 1] != r.goalRef)
        return false;
    r.FitCorridor(r.corridorCount + visitedCount);
    dtPolyRef* tail = r.corridor.data() + r.polyIndex;
    const int tailCount = dtMergeCorridorEndMoved(tail, r.corridorCount - r.polyIndex,
                                                  static_cast<int>(r.corridor.size()) - r.polyIndex, visited,
                                                  visitedCount);
    r.corridorCount = r.polyIndex + tailCount;
    r.planned = r.goal;
    r.drift += moved;
    if (!RefreshCorners(i, goalWellInside))
        return false;
    ++stats.retargets;
    if (r.next >= r.cornerCount)
        Finish(i);
    return true;
}

void NavMeshSystem::Impl::Plan(int i)
{
    const size_t k = static_cast<size_t>(i);
    Route& r = route[k];
    const float speedBefore = speedNow[k];
    ++stats.searches;
    // The goal is found again on the mesh of now: a rebuild may have replaced the one it was asked on.
    r.goalRef = Nearest(ToMesh(r.requested), extents, r.goal);
    if (!r.goalRef)
    {
        ResetRoute(i);
        r.status = NavPath::Invalid;
        ++stats.failures;
        return;
    }
    int n = 0;
    const dtStatus st = query->findPath(poly[k], r.goalRef, &pos[k].x, &r.goal.x, &filter, polyScratch.data(), &n,
                                        nav::maxPathPolys);
    ResetRoute(i);
    if (n > 0)
    {
        r.FitCorridor(n);
        std::copy_n(polyScratch.begin(), n, r.corridor.begin());
    }
    if (dtStatusFailed(st) || n == 0)
    {
        r.status = NavPath::Invalid;
        ++stats.failures;
        return;
    }
    const bool partial = (st & DT_PARTIAL_RESULT) || r.corridor[static_cast<size_t>(n - 1)] != r.goalRef;
    Vec3 end = r.goal;
    if (partial)
        query->closestPointOnPoly(r.corridor[static_cast<size_t>(n - 1)], &r.goal.x, &end.x, nullptr);
    r.corridorCount = n;
    r.polyIndex = 0;
    r.planned = end;
    r.status = partial ? NavPath::Partial : NavPath::Complete;
    if (!RefreshCorners(i))
    {
        r.Clear();
        r.status = NavPath::Invalid;
        ++stats.failures;
        return;
    }
    motion[k] = Motion::Walking;
    speedNow[k] = speedBefore; // a new path keeps the pace it had
    if (r.next >= r.cornerCount)
        Finish(i);
}

bool NavMeshSystem::Impl::RefreshCorners(int i, bool goalWellInside)
{
    const size_t k = static_cast<size_t>(i);
    Route& r = route[k];
    const int count = r.corridorCount - r.polyIndex;
    if (count <= 0)
        return false;
    int nc = 0;
    dtStatus st = DT_SUCCESS;
    const dtPolyRef here = r.corridor[static_cast<size_t>(r.polyIndex)];
    if (count == 1 && (goalWellInside || WellInside(here, r.planned)) && WellInside(here, pos[k]))
    {
        // Both ends inside one convex polygon: the string-pulled path is the segment between
        // them, as the query returns it (a start on the goal is merged into the goal's corner).
        r.corners[0] = pos[k];
        r.cornerFlags[0] = DT_STRAIGHTPATH_START;
        r.cornerRefs[0] = here;
        nc = 1;
        if (dtVequal(&pos[k].x, &r.planned.x))
        {
            r.cornerFlags[0] = DT_STRAIGHTPATH_END;
            r.cornerRefs[0] = 0;
        }
        else
        {
            r.corners[1] = r.planned;
            r.cornerFlags[1] = DT_STRAIGHTPATH_END;
            r.cornerRefs[1] = 0;
            nc = 2;
        }
    }
    else
    {
        // Into the shared scratch first: the route's own arrays are only as long as its paths so far.
        st = query->findStraightPath(&pos[k].x, &r.planned.x, r.corridor.data() + r.polyIndex, count,
                                     cornerScratch.data(), flagScratch.data(), refScratch.data(), &nc,
                                     nav::maxCorners, 0);
        if (!dtStatusFailed(st) && nc > 0)
        {
            r.FitCorners(nc);
            for (int c = 0; c < nc; ++c)
            {
                const size_t s = static_cast<size_t>(c);
                r.corners[s] = Vec3(cornerScratch[3 * s], cornerScratch[3 * s + 1], cornerScratch[3 * s + 2]);
                r.cornerFlags[s] = flagScratch[s];
                r.cornerRefs[s] = refScratch[s];
            }
        }
    }
    if (dtStatusFailed(st) || nc == 0)
        return false;
    r.cornerCount = nc;
    r.cornersCut = (st & DT_BUFFER_TOO_SMALL) != 0;
    r.next = 1;
    r.toEnd[static_cast<size_t>(nc - 1)] = 0.0f;
    for (int c = nc - 2; c >= 0; --c)
        r.toEnd[static_cast<size_t>(c)] =
            r.toEnd[static_cast<size_t>(c + 1)] +
            math::Distance(r.corners[static_cast<size_t>(c)], r.corners[static_cast<size_t>(c + 1)]);
    r.nextLink = -1;
    for (int c = 1; c < nc - 1; ++c)
        if (r.cornerFlags[static_cast<size_t>(c)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)
        {
            r.nextLink = c;
            break;
        }
    SetFlag(i, nav::Facing, false);
    return true;
}

void NavMeshSystem::Impl::Finish(int i)
{
    // The route is walked; the destination is kept (destination() still reports it).
    const NavPath::Status status = route[static_cast<size_t>(i)].status;
    ResetRoute(i);
    route[static_cast<size_t>(i)].status = status;
}

float NavMeshSystem::Impl::Remaining(int i) const
{
    const size_t k = static_cast<size_t>(i);
    const Route& r = route[k];
    if (motion[k] == Motion::Idle || !r.HasCorners())
        return 0.0f;
    if (motion[k] == Motion::OnLink && r.linkCorner + 1 < r.cornerCount)
    {
        const size_t e = static_cast<size_t>(r.linkCorner + 1);
        return math::Distance(pos[k], r.corners[e]) + r.toEnd[e];
    }
    const size_t n = static_cast<size_t>(r.next);
    return math::Distance(pos[k], r.corners[n]) + r.toEnd[n];
}

// ---- Moving -------------------------------------------------------------------------------------

void NavMeshSystem::Impl::Track(int i)
{
    const size_t k = static_cast<size_t>(i);
    Route& r = route[k];
    Vec3& p = pos[k];
    if (r.corridorCount > 0 && r.polyIndex < r.corridorCount)
    {
        const dtPolyRef here = r.corridor[static_cast<size_t>(r.polyIndex)];
        // Strictly inside at the anchor and nearer to it than to any edge: inside still, which is
        // what the polygon test would say. Away from the anchor, one walk round the edges both
        // answers "strictly inside" and measures the new anchor's clearance; only a point on or
        // beyond an edge needs the polygon test with its tolerance.
        bool inside = here == r.anchorRef && Horizontal2(p - r.anchor) < r.anchorClear2;
        if (!inside)
        {
            r.anchor = p;
            r.anchorClear2 = InsideClearance2(here, p);
            r.anchorRef = r.anchorClear2 > 0.0f ? here : 0;
            inside = r.anchorRef != 0 || Contains(here, p);
        }
        if (inside)
        {
            poly[k] = here;
            p.y = SurfaceHeight(poly[k], p);
            return;
        }
        const int last = std::min(r.corridorCount, r.polyIndex + 9);
        for (int j = r.polyIndex + 1; j < last; ++j)
            if (Contains(r.corridor[static_cast<size_t>(j)], p))
            {
                r.polyIndex = j;
                poly[k] = r.corridor[static_cast<size_t>(j)];
                p.y = SurfaceHeight(poly[k], p);
                return;
            }
    }
    // Lost the corridor (rounding at a polygon corner): find the polygon again, then the path.
    Vec3 on;
    const dtPolyRef ref = Nearest(p, Vec3(0.5f, walkableClimb + 0.1f, 0.5f), on);
    if (!ref)
        return;
    poly[k] = ref;
    p = on;
    for (int j = r.polyIndex; j < r.corridorCount; ++j)
        if (r.corridor[static_cast<size_t>(j)] == ref)
        {
            r.polyIndex = j;
            return;
        }
    if (flags[k] & nav::HasDestination)
        RequestPath(i);
}

float NavMeshSystem::Impl::Aim(int i, float remaining, float& brake) const
{
    const size_t k = static_cast<size_t>(i);
    const NavAgent& a = *owner[k];
    const Route& r = route[k];
    // Distance to where it has to stand: the stopping point, or a link it must wait at.
    brake = remaining - std::max(0.0f, a.stoppingDistance);
    if (r.nextLink >= r.next && !a.autoTraverseOffMeshLink)
        brake = std::min(brake, remaining - r.toEnd[static_cast<size_t>(r.nextLink)]);
    brake = std::max(0.0f, brake);
    float aim = (flags[k] & nav::Stopped) ? 0.0f : std::max(0.0f, a.speed);
    if (a.autoBraking)
        aim = std::min(aim, std::sqrt(2.0f * std::max(0.0f, a.acceleration) * brake));
    return aim;
}

void NavMeshSystem::Impl::Walk(int i, float dt)
{
    const size_t k = static_cast<size_t>(i);
    const NavAgent& a = *owner[k];
    Route& r = route[k];
    Vec3 p = pos[k];
    Vec3 toNext = r.corners[static_cast<size_t>(r.next)] - p;
    float dNext = math::Magnitude(toNext);
    const float remaining = dNext + r.toEnd[static_cast<size_t>(r.next)];
    const float stopAt = std::max(0.0f, a.stoppingDistance);
    if (remaining <= arriveEpsilon)
    {
        pos[k] = r.corners[static_cast<size_t>(r.cornerCount - 1)];
        Finish(i);
        return;
    }
    if (remaining - stopAt <= arriveEpsilon)
    {
        // Within stopping distance: it stands, keeping its path.
        speedNow[k] = 0.0f;
        vel[k] = Vec3(0.0f);
        desiredVel[k] = Vec3(0.0f);
        return;
    }
    float brake = 0.0f;
    const float aim = Aim(i, remaining, brake);
    const float sp = math::MoveTowards(speedNow[k], aim, std::max(0.0f, a.acceleration) * dt);
    float step = std::min(sp * dt, brake);
    speedNow[k] = sp;

    // Along the corners, carrying what is left of the step round each one.
    const int nextBefore = r.next;
    float moved = 0.0f;
    bool atLink = false;
    for (;;)
    {
        if (dNext > step + 1e-5f)
        {
            if (step > 0.0f)
            {
                p += toNext * (step / dNext);
                moved += step;
            }
            break;
        }
        p = r.corners[static_cast<size_t>(r.next)];
        moved += dNext;
        step = std::max(0.0f, step - dNext);
        if ((r.cornerFlags[static_cast<size_t>(r.next)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
            r.next + 1 < r.cornerCount)
        {
            atLink = true;
            break;
        }
        if (++r.next >= r.cornerCount)
            break;
        toNext = r.corners[static_cast<size_t>(r.next)] - p;
        dNext = math::Magnitude(toNext);
    }
    pos[k] = p;
    stats.walked += moved;
    if (r.next != nextBefore)
        SetFlag(i, nav::Facing, false);
    if (atLink)
    {
        EnterLink(i);
        return;
    }
    Track(i);
    if (r.next >= r.cornerCount)
    {
        if (r.cornersCut && RefreshCorners(i))
            return;
        Finish(i);
        return;
    }
    if (remaining - moved - stopAt <= arriveEpsilon)
    {
        speedNow[k] = 0.0f;
        vel[k] = Vec3(0.0f);
        desiredVel[k] = Vec3(0.0f);
        return;
    }
    const Vec3 dir = dNext > 1e-6f ? toNext / dNext : Vec3(0.0f);
    vel[k] = dir * speedNow[k];
    desiredVel[k] = dir * aim;
}

// ---- Off-mesh links -----------------------------------------------------------------------------

void NavMeshSystem::Impl::EnterLink(int i)
{
    const size_t k = static_cast<size_t>(i);
    const NavAgent& a = *owner[k];
    Route& r = route[k];
    const dtPolyRef linkRef = r.cornerRefs[static_cast<size_t>(r.next)];
    int at = -1;
    for (int j = r.polyIndex; j < r.corridorCount; ++j)
        if (r.corridor[static_cast<size_t>(j)] == linkRef)
        {
            at = j;
            break;
        }
    const dtPolyRef prev = at > 0 ? r.corridor[static_cast<size_t>(at - 1)] : poly[k];
    Vec3 s, e;
    unsigned short linkFlags = 0;
    if (at < 0 || dtStatusFailed(mesh->getOffMeshConnectionPolyEndPoints(prev, linkRef, &s.x, &e.x)) ||
        dtStatusFailed(mesh->getPolyFlags(linkRef, &linkFlags)))
    {
        Track(i); // not a usable link after all: plan again from here
        RequestPath(i);
        return;
    }
    if (linkFlags == 0)
    {
        // Switched off since the path was planned: find another way.
        Track(i);
        RequestPath(i);
        speedNow[k] = 0.0f;
        vel[k] = Vec3(0.0f);
        return;
    }
    if (at > 0)
    {
        r.polyIndex = at - 1;
        poly[k] = prev;
    }
    r.linkCorner = r.next;
    r.linkCorridor = at;
    r.linkRef = linkRef;
    r.linkStart = s;
    r.linkEnd = e;
    r.linkProgress = 0.0f;
    motion[k] = Motion::OnLink;
    pos[k] = s;
    SetFlag(i, nav::Traversing, a.autoTraverseOffMeshLink);
    if (!a.autoTraverseOffMeshLink)
    {
        speedNow[k] = 0.0f;
        vel[k] = Vec3(0.0f);
        desiredVel[k] = Vec3(0.0f);
    }
}

void NavMeshSystem::Impl::CrossLink(int i, float dt)
{
    const size_t k = static_cast<size_t>(i);
    const NavAgent& a = *owner[k];
    Route& r = route[k];
    const float length = math::Distance(r.linkStart, r.linkEnd);
    const float sp = std::max(0.0f, a.speed);
    speedNow[k] = sp;
    r.linkProgress = length > 1e-4f ? std::min(1.0f, r.linkProgress + sp * dt / length) : 1.0f;
    pos[k] = r.linkStart + (r.linkEnd - r.linkStart) * r.linkProgress;
    const Vec3 dir = length > 1e-4f ? (r.linkEnd - r.linkStart) / length : Vec3(0.0f);
    vel[k] = dir * sp;
    desiredVel[k] = vel[k];
    SetFlag(i, nav::Facing, false);
    if (r.linkProgress >= 1.0f)
        CompleteLink(i);
}

void NavMeshSystem::Impl::CompleteLink(int i)
{
    const size_t k = static_cast<size_t>(i);
    Route& r = route[k];
    if (motion[k] != Motion::OnLink)
        return;
    pos[k] = r.linkEnd;
    motion[k] = Motion::Walking;
    SetFlag(i, nav::Traversing, false);
    SetFlag(i, nav::Facing, false);
    r.next = std::min(r.linkCorner + 2, r.cornerCount);
    r.polyIndex = std::min(r.linkCorridor + 1, r.corridorCount - 1);
    poly[k] = r.corridor[static_cast<size_t>(r.polyIndex)];
    r.linkCorner = -1;
    r.linkCorridor = -1;
    r.linkRef = 0;
    r.nextLink = -1;
    for (int c = r.next; c < r.cornerCount - 1; ++c)
        if (r.cornerFlags[static_cast<size_t>(c)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)
        {
            r.nextLink = c;
            break;
        }
    pos[k].y = SurfaceHeight(poly[k], pos[k]);
    if (flags[k] & nav::Pending)
        return; // a new destination came while on the link: it is planned from here
    if (r.next >= r.cornerCount && !(r.cornersCut && RefreshCorners(i)))
        Finish(i);
}

OffMeshLinkData NavMeshSystem::Impl::LinkData(int i) const
{
    const size_t k = static_cast<size_t>(i);
    OffMeshLinkData d;
    if (motion[k] != Motion::OnLink || !mesh)
        return d;
    const Route& r = route[k];
    d.startPos = ToWorld(r.linkStart);
    d.endPos = ToWorld(r.linkEnd);
    d.valid = true;
    unsigned short f = 0;
    d.activated = dtStatusSucceed(mesh->getPolyFlags(r.linkRef, &f)) && f != 0;
    if (const dtOffMeshConnection* con = mesh->getOffMeshConnectionByRef(r.linkRef))
        if (con->userId >= 1 && con->userId <= links.size())
            d.link = links[con->userId - 1];
    return d;
}

// ---- The frame ----------------------------------------------------------------------------------

void NavMeshSystem::Impl::WriteBody(int i, bool moved, float dt)
{
    const size_t k = static_cast<size_t>(i);
    const NavAgent& a = *owner[k];
    Transform& t = *body[k];
    if (moved && a.updatePosition)
        t.SetPosition(ToWorld(pos[k]) + Vec3(0.0f, a.baseOffset, 0.0f));
    if (a.updateRotation && a.angularSpeed > 0.0f && dt > 0.0f && !(flags[k] & nav::Facing))
    {
        const Vec3& v = vel[k];
        if (Horizontal2(v) > 1e-4f)
        {
            const float target = YawOf(v);
            if (std::isnan(yaw[k]))
                yaw[k] = YawOf(t.forward());
            const float delta = math::DeltaAngle(yaw[k], target);
            const float turn = a.angularSpeed * dt;
            if (std::fabs(delta) <= turn)
            {
                yaw[k] = target;
                SetFlag(i, nav::Facing, true);
            }
            else
                yaw[k] += delta > 0.0f ? turn : -turn;
            t.SetRotation(YawRotation(yaw[k]));
        }
    }
    bodyVersion[k] = t.version();
}

void NavMeshSystem::Impl::PrefetchAgent(size_t k) const
{
    // What the walk reads of an agent outside the flat arrays: its component's settings, its
    // object's pose and the next corners of its path.
    if (!(flags[k] & nav::Active))
        return;
    PrefetchRange(owner[k], 128);
    PrefetchRange(body[k], 160);
    const nav::Route& r = route[k];
    if (r.HasCorners())
    {
        PrefetchRange(&r.corners[static_cast<size_t>(r.next)], sizeof(Vec3));
        PrefetchRange(&r.toEnd[static_cast<size_t>(r.next)], sizeof(float));
    }
}

void NavMeshSystem::Impl::Update(float dt)
{
    if (!mesh || dt <= 0.0f)
        return;
    const bool avoiding = BuildGrid();
    unsigned short near[maxNeighbours];
    const size_t n = owner.size();
    for (size_t k = 0; k < n; ++k)
    {
        if (k + prefetchAhead < n)
            PrefetchAgent(k + prefetchAhead);
        if (!(flags[k] & nav::Active))
            continue;
        const int i = static_cast<int>(k);
        const NavAgent& a = *owner[k];
        SetFlag(i, nav::Avoiding, a.avoidance); // seen by the next frame's grid
        Transform& t = *body[k];
        if (t.version() != bodyVersion[k])
        {
            // Someone else moved or turned the object: follow it.
            bodyVersion[k] = t.version();
            const Vec3 feet = ToMesh(t.position() - Vec3(0.0f, a.baseOffset, 0.0f));
            if (a.updatePosition && math::SqrDistance(feet, pos[k]) > 1e-8f)
            {
                Place(i, feet);
                continue;
            }
            yaw[k] = unknownYaw; // read from the object when the agent next turns it
            SetFlag(i, nav::Facing, false);
        }
        if (!poly[k])
            continue; // off the mesh until its object is moved back onto it
        const Vec3 before = pos[k];
        switch (motion[k])
        {
        case Motion::Idle:
            continue;
        case Motion::OnLink:
            if (!(flags[k] & nav::Traversing))
            {
                if (!a.autoTraverseOffMeshLink)
                    continue;
                SetFlag(i, nav::Traversing, true);
            }
            CrossLink(i, dt);
            break;
        case Motion::Walking:
        {
            if (!route[k].HasCorners())
            {
                Finish(i);
                continue;
            }
            const int nearCount = avoiding && a.avoidance ? Neighbours(i, near, maxNeighbours) : 0;
            if (nearCount > 0)
                Avoid(i, dt, near, nearCount);
            else
                Walk(i, dt);
            break;
        }
        }
        WriteBody(i, pos[k] != before, dt);
    }
}
} // namespace ft
