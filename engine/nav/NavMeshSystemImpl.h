#pragma once
// Inside the navigation system: the Detour objects, the per-polygon height planes, and the agents
// kept as flat arrays (one entry per agent in each), so the per-frame walk touches little memory.
// Only engine/nav includes this.
#include "engine/nav/NavMeshSystem.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Prefetch.h"
#include "engine/scene/Ref.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

class dtObstacleAvoidanceQuery;
class dtProximityGrid;

namespace ft
{
class NavAgent;
class NavLink;
class Transform;

namespace nav
{
constexpr int maxPathPolys = 256;
constexpr int maxCorners = 64;
/// What a route holds before its first longer path.
constexpr int initialCorners = 8;
constexpr int initialPolys = 32;
constexpr int maxNodes = 4096;
constexpr int maxNeighbours = 6;
constexpr int maxVisited = 16;
/// Closer than this to its stopping point, an agent has arrived.
constexpr float arriveEpsilon = 1e-3f;

inline float Horizontal2(const Vec3& v) { return v.x * v.x + v.z * v.z; }

enum class Motion : uint8_t
{
    Idle,    ///< no path: standing
    Walking, ///< following its corners (also while halted within stopping distance)
    OnLink,  ///< at an off-mesh link: waiting, or crossing it
};

enum AgentFlag : uint8_t
{
    Active = 1,         ///< enabled on an active object
    NeedsPlace = 2,     ///< put it on the mesh where its object stands before the next move
    Pending = 4,        ///< a path request waits
    HasDestination = 8, ///< a destination was given (and not reset)
    Stopped = 16,       ///< isStopped
    Facing = 32,        ///< the transform already faces the walking direction
    Traversing = 64,    ///< crossing its off-mesh link by itself
    Avoiding = 128,     ///< its component's `avoidance`, as of its last update
};

/// The path an agent follows: its string-pulled corners and the polygon corridor under them.
/// Fixed-size per-agent arrays, from the scene pools: next to the other agents' arrays.
template <typename T> using RouteArray = std::vector<T, PoolAllocator<T>>;

struct Route
{
    RouteArray<Vec3> corners;
    RouteArray<unsigned char> cornerFlags;
    RouteArray<dtPolyRef> cornerRefs;
    /// Path length from each corner to the end.
    RouteArray<float> toEnd;
    int cornerCount = 0;
    int next = 0;      ///< corner being walked to
    int nextLink = -1; ///< first corner at or after `next` that starts an off-mesh link
    bool cornersCut = false;

    RouteArray<dtPolyRef> corridor;
    int corridorCount = 0;
    int polyIndex = 0; ///< corridor entry the agent stands in
    // A point well inside polygon `anchorRef` and how far (squared, across the ground) from it the
    // agent stays inside too: most frames its polygon is known without testing the polygon.
    Vec3 anchor{0.0f};
    float anchorClear2 = 0.0f;
    dtPolyRef anchorRef = 0;

    Vec3 requested{0.0f};     ///< destination as asked
    Vec3 goal{0.0f};          ///< requested point snapped onto the mesh
    dtPolyRef goalRef = 0;
    Vec3 planned{0.0f};       ///< where the current corners end
    float drift = 0.0f;       ///< how far the goal moved by cheap re-targeting since the last search
    NavPath::Status status = NavPath::Invalid;

    // The link being waited at or crossed.
    int linkCorner = -1;
    int linkCorridor = -1;
    dtPolyRef linkRef = 0;
    Vec3 linkStart{0.0f}, linkEnd{0.0f};
    float linkProgress = 0.0f;

    void Allocate();
    /// Room for `n` corners (or corridor entries), up to the most a path has.
    void FitCorners(int n);
    void FitCorridor(int n);
    void Clear()
    {
        cornerCount = 0;
        next = 0;
        nextLink = -1;
        cornersCut = false;
        corridorCount = 0;
        polyIndex = 0;
        anchorRef = 0;
        linkCorner = -1;
        linkCorridor = -1;
        linkRef = 0;
        drift = 0.0f;
    }
    bool HasCorners() const { return cornerCount > 0 && next < cornerCount; }
};
} // namespace nav

struct NavMeshSystem::Impl
{
    explicit Impl(Scene& scene);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    Scene& scene;
    NavMeshPtr mesh;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    Vec3 extents{2.0f, 4.0f, 2.0f};
    float walkableClimb = 0.9f;
    /// Mesh heights are this much above the ground; agents and query results live on the ground.
    float lift = 0.0f;
    Vec3 ToMesh(const Vec3& world) const { return {world.x, world.y + lift, world.z}; }
    Vec3 ToWorld(const Vec3& onMesh) const { return {onMesh.x, onMesh.y - lift, onMesh.z}; }

    // Height of the mesh surface per ground polygon: y = a x + b z + c where flat enough, else Detour's.
    std::vector<uint32_t> tileBase;
    std::vector<Vec4> planes; // a, b, c, 1 when planar
    // Off-mesh connection polygons per NavLink (index = user id - 1).
    std::vector<ComponentRef<NavLink>> links;
    std::vector<std::vector<dtPolyRef>> linkPolys;

    // ---- Agents, one entry per agent in every array -------------------------------------------
    NavMeshSystem::PathStats stats;
    std::vector<NavAgent*> owner;
    std::vector<Transform*> body;
    std::vector<uint32_t> bodyVersion;
    std::vector<Vec3> pos;
    std::vector<Vec3> vel;
    std::vector<Vec3> desiredVel;
    std::vector<float> speedNow;
    std::vector<float> yaw;
    std::vector<float> rad;
    std::vector<dtPolyRef> poly;
    std::vector<nav::Motion> motion;
    std::vector<uint8_t> flags;
    std::vector<nav::Route> route;
    int pendingCount = 0;
    int placeCount = 0;
    size_t pendingCursor = 0;

    // Scratch for queries, sized once.
    std::vector<dtPolyRef> polyScratch;
    std::vector<float> cornerScratch;
    std::vector<unsigned char> flagScratch;
    std::vector<dtPolyRef> refScratch;

    // Local avoidance, used only while some agent with avoidance on has others near it.
    dtObstacleAvoidanceQuery* avoid = nullptr;
    dtProximityGrid* grid = nullptr;
    int gridCapacity = 0;

    // Mesh
    bool InitQuery();
    void BuildPlanes();
    float SurfaceHeight(dtPolyRef ref, const Vec3& p) const;
    bool Contains(dtPolyRef ref, const Vec3& p) const;
    /// Squared distance across the ground from `p` to the nearest edge of polygon `ref`, when `p`
    /// is strictly inside it; 0 otherwise.
    float InsideClearance2(dtPolyRef ref, const Vec3& p) const;
    /// Inside the polygon by more than a centimetre, where Detour's own inside test cannot
    /// disagree for rounding.
    bool WellInside(dtPolyRef ref, const Vec3& p) const { return InsideClearance2(ref, p) > 1e-4f; }
    dtPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const;
    void MapLinks();
    void DropMesh();

    // Agents
    int Add(NavAgent& agent);
    void Remove(int i);
    void SetFlag(int i, uint8_t flag, bool on)
    {
        uint8_t& f = flags[static_cast<size_t>(i)];
        const uint8_t before = f;
        f = on ? static_cast<uint8_t>(f | flag) : static_cast<uint8_t>(f & ~flag);
        if ((before ^ f) & nav::Pending)
            pendingCount += (f & nav::Pending) ? 1 : -1;
        if ((before ^ f) & nav::NeedsPlace)
            placeCount += (f & nav::NeedsPlace) ? 1 : -1;
    }
    void Place(int i, const Vec3& feet);
    void PlaceFromBody(int i);
    void Reseat();
    void PlaceWaiting();
    void RequestPath(int i);
    void ProcessRequests(int budget);
    bool Retarget(int i);
    void Plan(int i);
    /// `goalWellInside`: the caller has just found the goal well inside the corridor's last polygon.
    bool RefreshCorners(int i, bool goalWellInside = false);
    void Finish(int i);
    void ResetRoute(int i);
    float Remaining(int i) const;
    /// The speed the agent aims for now, and (in `brake`) how far it may go before it must stand.
    float Aim(int i, float remaining, float& brake) const;
    void Update(float dt);
    /// How many agents ahead of the one walking the walk asks for the memory it will need.
    static constexpr size_t prefetchAhead = 4;
    void PrefetchAgent(size_t k) const;
    void Walk(int i, float dt);
    void Avoid(int i, float dt, const unsigned short* near, int nearCount);
    void Track(int i);
    void EnterLink(int i);
    void CrossLink(int i, float dt);
    void CompleteLink(int i);
    OffMeshLinkData LinkData(int i) const;
    void WriteBody(int i, bool moved, float dt);
    int Neighbours(int i, unsigned short* out, int maxOut) const;
    bool BuildGrid();
};
} // namespace ft
