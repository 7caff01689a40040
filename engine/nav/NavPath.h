#pragma once
// What navigation queries hand back: paths, points found on the mesh, off-mesh link data.
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace ft
{
class NavLink;

/// A walkable route as its corner points: the first is the start, the last the goal (both on the mesh).
struct NavPath
{
    enum Status
    {
        /// The route reaches the goal.
        Complete,
        /// The goal cannot be reached; the route ends at the reachable point closest to it.
        Partial,
        /// No route: a point is off the mesh, or there is no mesh.
        Invalid
    };
    Status status = Invalid;
    std::vector<Vec3> corners;

    void Clear()
    {
        status = Invalid;
        corners.clear();
    }
    /// Sum of the straight legs between the corners.
    float Length() const;
};

/// A point found on the navigation mesh (sampling, ray casts, edge searches).
struct NavMeshHit
{
    Vec3 position{0.0f};
    /// For ray casts and edges: the normal of the wall edge hit, horizontal.
    Vec3 normal{0.0f};
    float distance = INFINITY;
    bool hit = false;
};

/// The off-mesh link an agent stands on, in the direction it is taking it.
struct OffMeshLinkData
{
    Vec3 startPos{0.0f};
    Vec3 endPos{0.0f};
    /// False when the agent is on no link.
    bool valid = false;
    /// Whether the link may be used (a link switched off keeps its data).
    bool activated = false;
    /// The link component the connection was baked from (none for links given in code).
    ComponentRef<NavLink> link;
};
} // namespace ft
