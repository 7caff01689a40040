// Local avoidance for agents that ask for it: while others are near, an agent picks its velocity
// with Detour's obstacle-avoidance sampler (the one DetourCrowd uses), slides along the mesh with
// moveAlongSurface and re-pulls its corners from the corridor. Without neighbours it walks its
// corners exactly like every other agent.
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystemImpl.h"

#include <DetourCommon.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathCorridor.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>

namespace ft
{
using nav::Horizontal2;
using nav::maxNeighbours;
using nav::maxVisited;
using nav::Motion;
using nav::Route;

namespace
{
/// Agents within this many of their radii are avoided.
constexpr float avoidRangeRadii = 6.0f;

// Tuning for sampleVelocityAdaptive. Each depth tries at most 7 * 2 + 1 = 15 velocities around the
// best so far, so three depths cost up to 45 candidates per agent. gridSize is read only by
// Detour's grid sampler, which Avoid does not call.
dtObstacleAvoidanceParams AvoidanceParams()
{
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.0f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveDivs = 7;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 3;
    return p;
}
} // namespace

// Moves one agent by one step. dt must be above zero because the velocity is found by dividing by
// it, r.next must index a corner, and BuildGrid must have succeeded, since it creates the query
// and fills rad for the neighbours.
void NavMeshSystem::Impl::Avoid(int i, float dt, const unsigned short* near, int nearCount)
{
    const size_t k = static_cast<size_t>(i);
    const NavAgent& a = *owner[k];
    Route& r = route[k];
    const float stopAt = std::max(0.0f, a.stoppingDistance);
    float brake = 0.0f;
    const float aim = Aim(i, Remaining(i), brake);
    const float accel = std::max(0.0f, a.acceleration);
    const Vec3 p = pos[k];
    Vec3 dir = r.corners[static_cast<size_t>(r.next)] - p;
    dir.y = 0.0f;
    dir = math::Normalized(dir);
    const Vec3 dvel = dir * aim;

    // One query serves every agent, so the circles of the agent before must go first.
    avoid->reset();
    for (int n = 0; n < nearCount; ++n)
    {
        const size_t j = near[n];
        avoid->addCircle(&pos[j].x, rad[j], &vel[j].x, &desiredVel[j].x);
    }
    static const dtObstacleAvoidanceParams params = AvoidanceParams();
    Vec3 chosen(0.0f);
    // The sampler gets a top speed of at least 0.01, but the later clamp to a.speed still keeps an
    // agent of speed 0 in place.
    avoid->sampleVelocityAdaptive(&p.x, a.radius, std::max(a.speed, 0.01f), &vel[k].x, &dvel.x, &chosen.x,
                                  &params);
    chosen.y = 0.0f;
    // Limits the change of velocity, turns included: with acceleration 8 and dt 0.1 it changes by
    // at most 0.8.
    Vec3 v = vel[k] + math::ClampMagnitude(chosen - vel[k], accel * dt);
    v.y = 0.0f;
    v = math::ClampMagnitude(v, std::max(0.0f, a.speed));
    Vec3 move = v * dt;
    if (math::Magnitude(move) > brake)
        move = math::ClampMagnitude(move, brake);

    // Near a link it must wait at (or take), it lines up on the link's start like a walker does.
    const bool linkNext = (r.cornerFlags[static_cast<size_t>(r.next)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) &&
                          r.next + 1 < r.cornerCount;
    // Snaps once this step could cover the gap. The 0.05 floor lets an agent creeping 0.01 per
    // step still reach the link start.
    if (linkNext && std::sqrt(Horizontal2(r.corners[static_cast<size_t>(r.next)] - p)) <=
                        std::max(math::Magnitude(move), 0.05f))
    {
        pos[k] = r.corners[static_cast<size_t>(r.next)];
        EnterLink(i);
        return;
    }

    dtPolyRef visited[maxVisited];
    int visitedCount = 0;
    Vec3 target = p + move, reached = p;
    // On failure the agent keeps its old position, polygon and velocity.
    if (dtStatusFailed(query->moveAlongSurface(poly[k], &p.x, &target.x, &filter, &reached.x, visited,
                                               &visitedCount, maxVisited)) ||
        visitedCount == 0)
        return;
    // Room is asked for before the tail pointer is taken, because growing the vector could move
    // its storage.
    r.FitCorridor(r.corridorCount + visitedCount);
    dtPolyRef* tail = r.corridor.data() + r.polyIndex;
    // Splices the crossed polygons into the route ahead. With tail A B C D, visiting A B leaves B
    // C D; with tail A B C, a sidestep through A X gives X A B C.
    const int tailCount = dtMergeCorridorStartMoved(tail, r.corridorCount - r.polyIndex,
                                                    static_cast<int>(r.corridor.size()) - r.polyIndex, visited,
                                                    visitedCount);
    r.corridorCount = r.polyIndex + tailCount;
    poly[k] = r.corridor[static_cast<size_t>(r.polyIndex)];
    // moveAlongSurface does not put its result on the surface, so the height is set here.
    reached.y = SurfaceHeight(poly[k], reached);
    pos[k] = reached;
    // Velocity comes from the distance really covered, so an agent held by a wall does not keep
    // speed it never had.
    Vec3 actual = (reached - p) / dt;
    actual.y = 0.0f;
    vel[k] = actual;
    desiredVel[k] = dvel;
    speedNow[k] = math::Magnitude(actual);
    SetFlag(i, nav::Facing, false);
    if (!RefreshCorners(i))
        return;
    // Measured after the corners are refreshed from the new position. With a stopping distance of
    // 2, the agent halts at 2.05 left without calling Finish.
    const float left = Remaining(i);
    if (r.next >= r.cornerCount || left <= 0.05f)
        Finish(i);
    else if (left - stopAt <= 0.05f)
    {
        speedNow[k] = 0.0f;
        vel[k] = Vec3(0.0f);
        desiredVel[k] = Vec3(0.0f);
    }
}

bool NavMeshSystem::Impl::BuildGrid()
{
    const size_t n = owner.size();
    // Indices are kept as unsigned short and 0xffff is the grid's empty marker; this limit makes
    // 0xfffd the highest index.
    if (n < 2 || n > 0xfffe)
        return false;
    bool anyAvoiding = false;
    for (size_t k = 0; k < n && !anyAvoiding; ++k)
        anyAvoiding = (flags[k] & (nav::Active | nav::Avoiding)) == (nav::Active | nav::Avoiding) &&
                      motion[k] == Motion::Walking; // the flags, not the components: no cache miss per agent
    if (!anyAvoiding)
        return false;
    if (!avoid)
    {
        avoid = dtAllocObstacleAvoidanceQuery();
        if (!avoid || !avoid->init(maxNeighbours, 8))
            return false;
    }
    // An item takes one pool entry per 3-unit cell its box touches, at most four for a radius
    // below 1.5. Ten agents get 64 entries, which last until the 17th needs 68.
    if (!grid || gridCapacity < static_cast<int>(n) * 4)
    {
        dtFreeProximityGrid(grid);
        grid = dtAllocProximityGrid();
        gridCapacity = static_cast<int>(std::max<size_t>(n * 4, 64));
        if (!grid || !grid->init(gridCapacity, 3.0f))
        {
            dtFreeProximityGrid(grid);
            grid = nullptr;
            gridCapacity = 0;
            return false;
        }
    }
    grid->clear();
    for (size_t k = 0; k < n; ++k)
    {
        // Agents that do not avoid are added too, so that those who do can steer around them.
        if (!(flags[k] & nav::Active) || !poly[k])
            continue;
        const float r = std::max(0.0f, owner[k]->radius);
        rad[k] = r;
        grid->addItem(static_cast<unsigned short>(k), pos[k].x - r, pos[k].z - r, pos[k].x + r, pos[k].z + r);
    }
    return true;
}

// Needs a grid built for the current positions, and maxOut no larger than maxNeighbours, the size
// of dist.
int NavMeshSystem::Impl::Neighbours(int i, unsigned short* out, int maxOut) const
{
    const size_t k = static_cast<size_t>(i);
    const Vec3& p = pos[k];
    const float range = rad[k] * avoidRangeRadii;
    unsigned short ids[32];
    const int found = grid->queryItems(p.x - range, p.z - range, p.x + range, p.z + range, ids, 32);
    float dist[maxNeighbours];
    int count = 0;
    for (int f = 0; f < found; ++f)
    {
        const size_t j = ids[f];
        if (j == k)
            continue;
        const float reach = range + rad[j];
        const float d2 = Horizontal2(pos[j] - p);
        // With both radii 0.5 the range is 3 and the reach 3.5. Agents further apart in height
        // than this agent's height, such as on another floor, are ignored.
        if (d2 >= reach * reach || std::fabs(pos[j].y - p.y) > owner[k]->height)
            continue;
        // Keep the nearest few, sorted.
        int at = count;
        // Shifts farther entries back, and the last falls off when full: with maxOut 2 and
        // distances 1 and 4, a new 2 replaces the 4.
        while (at > 0 && dist[at - 1] > d2)
        {
            if (at < maxOut)
            {
                dist[at] = dist[at - 1];
                out[at] = out[at - 1];
            }
            --at;
        }
        if (at < maxOut)
        {
            dist[at] = d2;
            out[at] = static_cast<unsigned short>(j);
            count = std::min(count + 1, maxOut);
        }
    }
    return count;
}
} // namespace ft
