/*
 * Holds the scene's one navigation mesh and answers questions about it. Bake adds the links as
 * off-mesh connections, looks for a finished mesh in the caches, runs the builder if there is none
 * and passes the result to Install, which sets up the query, height planes and link table and then
 * reseats the agents. Position and path queries first make sure of a mesh, so the first of them
 * may trigger a bake. They share one query object and its scratch buffers, so they must not run at
 * the same time. AfterUpdate places waiting agents, works off path requests and then updates the
 * agents.
 */
#include "engine/nav/NavMeshSystem.h"

#include "engine/core/Log.h"
#include "engine/level/LevelSettings.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBakeCache.h"
#include "engine/nav/NavLink.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshSystemImpl.h"
#include "engine/nav/NavSceneSources.h"
#include "engine/scene/GameObject.h"

#include <DetourCommon.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

namespace ft
{
float NavPath::Length() const
{
    float sum = 0.0f;
    // Starts at the second corner, so a path with no corner or just one has length 0.
    for (size_t i = 1; i < corners.size(); ++i)
        sum += math::Distance(corners[i - 1], corners[i]);
    return sum;
}

// ---- Impl: the mesh side ------------------------------------------------------------------------

NavMeshSystem::Impl::Impl(Scene& s) : scene(s)
{
    // A polygon passes when it has at least one included flag, so one with flags 0 is shut even to
    // this open filter. That is how links are closed.
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    // Sized once so that queries need not allocate; corners take three floats each. The next query
    // overwrites the contents, so results must be copied out before it.
    polyScratch.resize(nav::maxPathPolys);
    cornerScratch.resize(nav::maxPathPolys * 3);
    flagScratch.resize(nav::maxPathPolys);
    refScratch.resize(nav::maxPathPolys);
}

NavMeshSystem::Impl::~Impl()
{
    // The query points into the mesh, so it is freed here, before the mesh member is destroyed
    // after this body.
    dtFreeNavMeshQuery(query);
    dtFreeObstacleAvoidanceQuery(avoid);
    dtFreeProximityGrid(grid);
}

bool NavMeshSystem::Impl::InitQuery()
{
    // The query object is created once and bound again to each new mesh. The result is false
    // without a mesh.
    if (!query)
        query = dtAllocNavMeshQuery();
    return query && mesh && dtStatusSucceed(query->init(mesh.get(), nav::maxNodes));
}

void NavMeshSystem::Impl::DropMesh()
{
    // These tables hold references and offsets of the mesh that is going away, so they must not
    // outlive it.
    tileBase.clear();
    planes.clear();
    linkPolys.clear();
    if (query)
        query->init(nullptr, 1); // the query must never look at a freed mesh
    mesh.reset();
}

// Stores each flat ground polygon as y = a*x + b*z + c, which lets SurfaceHeight skip Detour's
// search through the detail triangles. Planes lie tile after tile in polygon order, and tileBase
// says where a tile begins. A w of 1 marks a usable plane; 0 sends the caller to Detour.
void NavMeshSystem::Impl::BuildPlanes()
{
    const dtNavMesh& nm = *mesh;
    tileBase.assign(static_cast<size_t>(nm.getMaxTiles()), 0);
    planes.clear();
    for (int it = 0; it < nm.getMaxTiles(); ++it)
    {
        const dtMeshTile* tile = nm.getTile(it);
        if (!tile || !tile->header)
            continue;
        tileBase[static_cast<size_t>(it)] = static_cast<uint32_t>(planes.size());
        for (int ip = 0; ip < tile->header->polyCount; ++ip)
        {
            const dtPoly& p = tile->polys[ip];
            Vec4 plane(0.0f);
            if (p.getType() == DT_POLYTYPE_GROUND && tile->detailMeshes)
            {
                const dtPolyDetail& pd = tile->detailMeshes[ip];
                // Detail triangles number the polygon's own corners first and the extra detail
                // vertices after them. In a polygon with 5 corners, index 7 is detail vertex
                // vertBase + 2.
                auto vert = [&](unsigned char k) {
                    const float* v = k < p.vertCount ? &tile->verts[p.verts[k] * 3]
                                                     : &tile->detailVerts[(pd.vertBase + (k - p.vertCount)) * 3];
                    return Vec3(v[0], v[1], v[2]);
                };
                // The plane of the best-facing detail triangle; the polygon is flat if all others lie on it.
                float bestY = 0.0f;
                // The normals are not brought to unit length, so |y| is twice the triangle's area
                // seen from above. The largest such triangle wins, which keeps the division by n.y
                // accurate.
                Vec3 n(0.0f), o(0.0f);
                for (int k = 0; k < pd.triCount; ++k)
                {
                    const unsigned char* t = &tile->detailTris[(pd.triBase + k) * 4];
                    Vec3 a = vert(t[0]), b = vert(t[1]), c = vert(t[2]);
                    Vec3 tn = glm::cross(b - a, c - a);
                    if (std::fabs(tn.y) > bestY)
                    {
                        bestY = std::fabs(tn.y);
                        n = tn;
                        o = a;
                    }
                }
                // Below this no triangle has any area seen from above, and the slopes could not be
                // divided out.
                if (bestY > 1e-8f)
                {
                    // The plane through o with normal n, solved for y. A normal of (-1, 2, 0)
                    // gives a = 0.5 and b = 0: the ground rises half a metre per metre of x.
                    const float a = -n.x / n.y, b = -n.z / n.y, c = o.y - a * o.x - b * o.z;
                    bool flat = true;
                    for (int k = 0; k < pd.triCount && flat; ++k)
                    {
                        const unsigned char* t = &tile->detailTris[(pd.triBase + k) * 4];
                        for (int m = 0; m < 3 && flat; ++m)
                        {
                            Vec3 v = vert(t[m]);
                            // One corner more than 5 mm off the plane is enough to leave the whole
                            // polygon to Detour.
                            flat = std::fabs(a * v.x + b * v.z + c - v.y) <= 0.005f;
                        }
                    }
                    if (flat)
                        plane = Vec4(a, b, c, 1.0f);
                }
            }
            // Links and uneven polygons get an entry as well; skipping them would shift the index
            // of the polygons that follow in the tile.
            planes.push_back(plane);
        }
    }
}

// Gives the mesh height below or above p, using only its x and z when the polygon has a plane.
// There must be a mesh, and ref must belong to it.
float NavMeshSystem::Impl::SurfaceHeight(dtPolyRef ref, const Vec3& p) const
{
    const unsigned int it = mesh->decodePolyIdTile(ref);
    const unsigned int ip = mesh->decodePolyIdPoly(ref);
    if (it < tileBase.size())
    {
        const size_t k = tileBase[it] + ip;
        if (k < planes.size() && planes[k].w > 0.0f)
            return planes[k].x * p.x + planes[k].y * p.z + planes[k].z;
    }
    // For uneven polygons Detour searches the detail triangles. If it cannot answer, the point
    // keeps its own height.
    float h = p.y;
    if (dtStatusSucceed(query->getPolyHeight(ref, &p.x, &h)))
        return h;
    return p.y;
}

// Looks at x and z only, so a point far above the polygon counts as inside. The lookup does not
// check the reference, so ref must come from the current mesh.
bool NavMeshSystem::Impl::Contains(dtPolyRef ref, const Vec3& p) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* pg = nullptr;
    mesh->getTileAndPolyByRefUnsafe(ref, &tile, &pg);
    if (pg->getType() != DT_POLYTYPE_GROUND)
        return false;
    // Convex polygon, either winding; points on an edge count as inside.
    bool positive = false, negative = false;
    // k trails j by one, so the edges run from the last corner to the first and then onwards. An
    // inside point lies on the same side of each edge: in a unit square (0.5, 0.5) gives 0.5 for
    // each, while (2, 0.5) gives both signs and fails.
    const int n = pg->vertCount;
    for (int j = 0, k = n - 1; j < n; k = j++)
    {
        const float* a = &tile->verts[pg->verts[k] * 3];
        const float* b = &tile->verts[pg->verts[j] * 3];
        const float cross = (b[0] - a[0]) * (p.z - a[2]) - (b[2] - a[2]) * (p.x - a[0]);
        // The cross product is edge length times distance, so this slack is 1 mm beside a 1 m edge
        // and less beside a longer one.
        if (cross > 1e-3f)
            positive = true;
        else if (cross < -1e-3f)
            negative = true;
        if (positive && negative)
            return false;
    }
    return true;
}

// Squared distance in x and z from p to the nearest edge of the polygon, or 0 when p is outside,
// on an edge, or ref is a link. Like Contains, it needs a reference from the current mesh.
float NavMeshSystem::Impl::InsideClearance2(dtPolyRef ref, const Vec3& p) const
{
    const dtMeshTile* tile = nullptr;
    const dtPoly* pg = nullptr;
    mesh->getTileAndPolyByRefUnsafe(ref, &tile, &pg);
    if (pg->getType() != DT_POLYTYPE_GROUND)
        return 0.0f;
    bool positive = false, negative = false;
    float nearest = std::numeric_limits<float>::infinity();
    const int n = pg->vertCount;
    for (int j = 0, k = n - 1; j < n; k = j++)
    {
        const float* a = &tile->verts[pg->verts[k] * 3];
        const float* b = &tile->verts[pg->verts[j] * 3];
        const float ex = b[0] - a[0], ez = b[2] - a[2];
        const float cross = ex * (p.z - a[2]) - ez * (p.x - a[0]);
        (cross > 0.0f ? positive : negative) = true;
        const float length2 = ex * ex + ez * ez;
        // Stricter than Contains, with no slack at the edges. An edge without length also gives 0,
        // which avoids a division by zero.
        if (cross == 0.0f || (positive && negative) || !(length2 > 0.0f))
            return 0.0f;
        // The cross product over the edge length is the distance to the edge, so squaring both
        // saves a root. The middle of a unit square gives 0.25, which is 0.5 m.
        nearest = std::min(nearest, cross * cross / length2);
    }
    return nearest;
}

// Returns 0, which is no valid reference, when there is no mesh or no open polygon in the box;
// onMesh is then left untouched. p is in mesh height, so world points go through ToMesh first.
dtPolyRef NavMeshSystem::Impl::Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& onMesh) const
{
    if (!mesh)
        return 0;
    dtPolyRef ref = 0;
    float pt[3] = {p.x, p.y, p.z};
    // Detour reports success even when the box is empty, so the reference has to be tested as
    // well.
    if (dtStatusFailed(query->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, pt)) || !ref)
        return 0;
    onMesh = Vec3(pt[0], pt[1], pt[2]);
    return ref;
}

void NavMeshSystem::Impl::MapLinks()
{
    // Entry l belongs to links[l]. One link can have several polygons, since a wide link is baked
    // as several lanes.
    linkPolys.assign(links.size(), {});
    const dtNavMesh& nm = *mesh;
    for (int it = 0; it < nm.getMaxTiles(); ++it)
    {
        const dtMeshTile* tile = nm.getTile(it);
        if (!tile || !tile->header)
            continue;
        const dtPolyRef base = nm.getPolyRefBase(tile);
        for (int k = 0; k < tile->header->offMeshConCount; ++k)
        {
            const dtOffMeshConnection& con = tile->offMeshCons[k];
            // Link ids start at 1, so id 3 is links[2]. Connections passed in by a caller carry 0
            // and are skipped, so no link opens or closes them.
            if (con.userId >= 1 && con.userId <= links.size())
                linkPolys[con.userId - 1].push_back(base | static_cast<dtPolyRef>(con.poly));
        }
    }
    // The bake gives all connections the jump flag, so links that are gone or switched off now
    // have to be closed afterwards. This also covers a mesh from the cache.
    for (size_t l = 0; l < links.size(); ++l)
        if (!links[l] || !links[l]->activated() || !links[l]->isActiveAndEnabled())
            for (dtPolyRef ref : linkPolys[l])
                mesh->setPolyFlags(ref, 0);
}

// ---- The system ---------------------------------------------------------------------------------

NavMeshSystem::NavMeshSystem(Scene& scene) : SceneSystem(scene), impl(std::make_unique<Impl>(scene))
{
    ApplyLevelSettings();
}

void NavMeshSystem::ApplyLevelSettings()
{
    // Without level information the current settings stay. With it only these six values change,
    // and the rest keep what they had.
    const LevelInfo* info = scene().FindSystem<LevelInfo>();
    if (!info)
        return;
    const NavigationSettings& level = info->settings.navigation;
    settings.agentRadius = level.agentRadius;
    settings.agentHeight = level.agentHeight;
    settings.maxClimb = level.maxClimb;
    settings.maxSlope = level.maxSlope;
    settings.cellSize = level.cellSize;
    settings.cellHeight = level.cellHeight;
}

NavMeshSystem::~NavMeshSystem()
{
    // Agents outliving the system (they never should) must not reach back into it.
    for (NavAgent* a : impl->owner)
    {
        a->system = nullptr;
        a->slot = -1;
    }
}

bool NavMeshSystem::hasMesh() const { return impl->mesh != nullptr; }

int NavMeshSystem::agentCount() const { return static_cast<int>(impl->owner.size()); }

const NavMeshSystem::PathStats& NavMeshSystem::pathStats() const { return impl->stats; }

bool NavMeshSystem::Bake(const NavBuildSettings& buildSettings, const std::vector<NavSourceMesh>& sources,
                         const std::vector<NavOffMeshConnection>& connections)
{
    // Any bake counts as the one attempt, even one that fails, so EnsureMesh does not start its
    // own on top.
    triedAutoBake = true;
    lastSurface = nullptr; // a surface that calls this sets itself again
    std::vector<NavOffMeshConnection> all = connections;
    // Ids from 1 up are kept for the links below; a caller's own number would be mistaken for one
    // in MapLinks.
    for (NavOffMeshConnection& c : all)
        c.userId = 0;
    std::vector<ComponentRef<NavLink>> linkOwners;
    // Each link becomes one connection per lane across its width; lanes sit an agent's width apart.
    const float attach = 2.0f * buildSettings.agentRadius + buildSettings.cellSize;
    for (NavLink* link : scene().FindObjectsOfType<NavLink>())
    {
        // A disabled link is left out, so enabling it shows only after the next bake. A link that
        // is merely not activated is still baked, which is why SetActivated can open it at once.
        if (!link->enabled())
            continue;
        linkOwners.emplace_back(link);
        // Taken after the link was added, so the first one gets 1 and MapLinks can subtract 1 to
        // find it again.
        const auto id = static_cast<uint32_t>(linkOwners.size());
        const Vec3 a = link->worldStart(), b = link->worldEnd();
        Vec3 across = glm::cross(math::up, b - a);
        across.y = 0.0f;
        across = math::Normalized(across);
        // With a 0.5 m radius and 0.2 m cells the gap is 1 m, so a 3 m wide link gets 1 + 3 = 4
        // lanes at -1.5, -0.5, 0.5 and 1.5 m. The division rounds down, so lanes do not come
        // closer than the gap.
        const float laneGap = std::max(2.0f * buildSettings.agentRadius, buildSettings.cellSize);
        const int lanes = link->width > laneGap ? 1 + static_cast<int>(link->width / laneGap) : 1;
        for (int k = 0; k < lanes; ++k)
        {
            const float off = lanes > 1 ? -0.5f * link->width + link->width * static_cast<float>(k) /
                                                                   static_cast<float>(lanes - 1)
                                        : 0.0f;
            // All lanes carry the same id, so they open and close together. The attach distance
            // here is 2 * 0.5 + 0.2 = 1.2 m, enough to reach mesh that was pulled back from a wall
            // or ledge by the agent's radius.
            all.push_back({a + across * off, b + across * off, attach, link->bidirectional, id});
        }
    }
    // Unchanged inputs give the mesh baked before: no second Recast run for the same level.
    const NavBakeCache::Key key = NavBakeCache::MakeKey(buildSettings, sources, all);
    NavBuildResult result;
    // --bake runs every bake in full and stores it beside its level.
    const bool storing = NavBakeCache::WriteStoredOn();
    // The key is built from the settings, the sources and the connections together, so moving a
    // link also asks for a new bake.
    const std::string storedPath = NavBakeCache::StoredPathFor(scene().levelFile);
    // Stays empty while no finished mesh has been found, which is what starts the real bake
    // further down. Otherwise its text ends the log line in Install.
    std::string_view origin;
    if (!storing && NavBakeCache::Find(key, result))
        origin = " (unchanged since an earlier bake: taken from the bake cache)";
    else if (!storing)
    {
        switch (NavBakeCache::LoadStored(storedPath, key, result))
        {
        case NavBakeCache::Stored::Taken:
            origin = " (from the mesh stored beside the level)";
            // Kept in the bake cache too, so the next bake with the same inputs finds it there
            // before looking at the stored file.
            NavBakeCache::Store(key, result);
            break;
        case NavBakeCache::Stored::OutOfDate:
            Log::Warning("NavMeshSystem: " + storedPath +
                         " was baked from other inputs (the level changed since); baking again "
                         "(fourtowers --bake stores it anew)");
            break;
        case NavBakeCache::Stored::Damaged:
            Log::Warning("NavMeshSystem: " + storedPath + " is damaged; baking again (fourtowers --bake stores it anew)");
            break;
        case NavBakeCache::Stored::None:
            break;
        }
    }
    if (origin.empty())
    {
        result = BuildNavMesh(buildSettings, sources, all);
        NavBakeCache::Store(key, result);
        // Only a complete mesh is written beside the level. A failed write is logged, but the new
        // mesh is still installed.
        if (storing && !storedPath.empty() && result.mesh && result.error.empty())
        {
            std::string error;
            if (NavBakeCache::WriteStored(storedPath, key, result, error))
                Log::Info("NavMeshSystem: stored " + storedPath);
            else
                Log::Error("NavMeshSystem: " + error);
        }
    }
    // A failed bake returns before settings, links or mesh are touched, so agents go on with the
    // old mesh.
    if (!result.error.empty())
    {
        Log::Error("NavMeshSystem: bake failed: " + result.error);
        return false;
    }
    // Both must be in place before Install: it reads the search box and climb from settings, and
    // MapLinks matches the ids against these links.
    settings = buildSettings;
    impl->links = std::move(linkOwners);
    return Install(std::move(result), origin);
}

bool NavMeshSystem::BakeFromScene()
{
    std::vector<NavSourceMesh> sources;
    CollectNavSources(scene(), sources);
    return Bake(settings, sources);
}

bool NavMeshSystem::Rebuild()
{
    // The reference is empty when the last bake did not come from a surface or that surface is
    // gone; the scene's colliders are then baked with the current settings.
    if (NavMeshSurface* surface = lastSurface.get())
        return surface->BuildNavMesh();
    return BakeFromScene();
}

bool NavMeshSystem::Install(NavBuildResult result, std::string_view origin)
{
    Impl& m = *impl;
    // The old mesh is only set aside here, since the agents still hold references into it until
    // Reseat has run.
    NavMeshPtr old = std::move(m.mesh);
    m.tileBase.clear();
    m.planes.clear();
    m.extents = settings.queryExtents;
    m.walkableClimb = settings.maxClimb;
    m.lift = result.surfaceLift;
    // bakeInfo keeps the counts and bounds for later reading, while the mesh itself moves on to
    // Impl.
    bakeInfo = std::move(result);
    NavMeshPtr fresh = std::move(bakeInfo.mesh);
    bool ok = fresh != nullptr;
    if (ok)
    {
        m.mesh = std::move(fresh);
        if (!m.InitQuery())
        {
            Log::Error("NavMeshSystem: could not set up path queries on the new mesh");
            // A mesh without a working query is of no use, so this ends in the same state as
            // having no mesh.
            m.DropMesh();
            ok = false;
        }
        else
        {
            // Both calls read m.mesh, so it has to be installed first. MapLinks also shuts links
            // that are off before an agent can plan over them.
            m.BuildPlanes();
            m.MapLinks();
            ++bakeCount;
            Log::Info("NavMeshSystem: baked " + std::to_string(bakeInfo.polygonCount) + " polygons in " +
                      std::to_string(bakeInfo.tileCount) + (bakeInfo.tileCount == 1 ? " tile" : " tiles") +
                      " from " + std::to_string(bakeInfo.triangleCount) + " triangles, " +
                      std::to_string(bakeInfo.offMeshConnectionCount) + " off-mesh connections" +
                      std::string(origin));
        }
    }
    else
    {
        Log::Warning("NavMeshSystem: the bake found nothing walkable (" + std::to_string(bakeInfo.triangleCount) +
                     " triangles); there is no navigation mesh");
        // m.mesh is already empty, but the query still points at the old mesh; DropMesh detaches
        // it and clears the link table before old is freed.
        m.DropMesh();
    }
    // Every agent's polygons belong to the old mesh: put each back on the new one before the old goes.
    m.Reseat();
    old.reset();
    return ok;
}

void NavMeshSystem::ClearMesh()
{
    // triedAutoBake is left as it is: once a bake has been tried, queries find no mesh until
    // someone bakes again.
    impl->DropMesh();
    impl->Reseat();
}

bool NavMeshSystem::EnsureMesh()
{
    if (!impl->mesh && autoBake && !triedAutoBake)
    {
        // Set before the work starts, so a level that cannot be baked costs one attempt and not
        // one per query.
        triedAutoBake = true;
        ApplyLevelSettings(); // the level's own bake
        if (NavMeshSurface* surface = scene().FindObjectOfType<NavMeshSurface>())
            surface->BuildNavMesh();
        else
            BakeFromScene();
    }
    return impl->mesh != nullptr;
}

void NavMeshSystem::LinkActivationChanged(const NavLink& link)
{
    Impl& m = *impl;
    if (!m.mesh)
        return;
    // A link that was left out of the last bake matches nothing here, so the call has no effect
    // for it.
    for (size_t l = 0; l < m.links.size(); ++l)
        if (m.links[l].get() == &link)
        {
            const bool open = link.activated() && link.isActiveAndEnabled();
            // Changing flags does not touch the mesh's shape, so its references stay valid and
            // later queries see the change straight away.
            for (dtPolyRef ref : m.linkPolys[l])
                m.mesh->setPolyFlags(ref, open ? NavPolyJump : 0);
        }
}

// ---- Queries ------------------------------------------------------------------------------------

bool NavMeshSystem::CalculatePath(const Vec3& from, const Vec3& to, NavPath& path)
{
    // Cleared first, so a failed call leaves an empty path and not the previous one.
    path.Clear();
    Impl& m = *impl;
    Vec3 s, e;
    const dtPolyRef startRef = StartOnMesh(from, s);
    // Must come after StartOnMesh, which may have just baked the mesh and set the extents used
    // here.
    const dtPolyRef endRef = startRef ? m.Nearest(m.ToMesh(to), m.extents, e) : 0;
    if (!startRef || !endRef)
        return false;
    int n = 0;
    const dtStatus st =
        m.query->findPath(startRef, endRef, &s.x, &e.x, &m.filter, m.polyScratch.data(), &n, nav::maxPathPolys);
    if (dtStatusFailed(st) || n == 0)
        return false;
    // The search can end early because the target cannot be reached or because the polygon buffer
    // is full. In both cases the last polygon is not the one asked for.
    const bool partial = (st & DT_PARTIAL_RESULT) || m.polyScratch[static_cast<size_t>(n - 1)] != endRef;
    // Moves the end to the nearest point of the last polygon reached; otherwise the corners would
    // aim at a spot outside the polygons found.
    if (partial)
        m.query->closestPointOnPoly(m.polyScratch[static_cast<size_t>(n - 1)], &e.x, &e.x, nullptr);
    int count = 0;
    if (dtStatusFailed(m.query->findStraightPath(&s.x, &e.x, m.polyScratch.data(), n, m.cornerScratch.data(),
                                                 m.flagScratch.data(), m.refScratch.data(), &count,
                                                 nav::maxPathPolys, 0)) ||
        count == 0)
        return false;
    // Detour packs the corners as x, y, z in a row, so corner 2 starts at index 6.
    path.corners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        path.corners.push_back(m.ToWorld(Vec3(m.cornerScratch[static_cast<size_t>(i * 3)],
                                              m.cornerScratch[static_cast<size_t>(i * 3 + 1)],
                                              m.cornerScratch[static_cast<size_t>(i * 3 + 2)])));
    path.status = partial ? NavPath::Partial : NavPath::Complete;
    return true;
}

bool NavMeshSystem::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance)
{
    hit = NavMeshHit{};
    // Written as a negated comparison so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f) || !EnsureMesh())
        return false;
    Vec3 on;
    // At least 1 mm, since a box without size could miss a point lying right on the mesh.
    const float r = std::max(maxDistance, 1e-3f);
    if (!impl->Nearest(impl->ToMesh(point), Vec3(r), on))
        return false;
    on = impl->ToWorld(on);
    const float d = math::Distance(point, on);
    // The search box reaches further at its corners than at its sides: with 1 m a hit can be about
    // 1.7 m away. The small slack absorbs rounding.
    if (d > maxDistance + 1e-4f)
        return false;
    hit.position = on;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Common first step of the path, ray and edge queries. It may bake the mesh, so callers must run
// it before they touch the query object; 0 means that no start was found.
unsigned int NavMeshSystem::StartOnMesh(const Vec3& world, Vec3& onMesh)
{
    if (!EnsureMesh())
        return 0;
    return impl->Nearest(impl->ToMesh(world), impl->extents, onMesh);
}

bool NavMeshSystem::Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit)
{
    hit = NavMeshHit{};
    Impl& m = *impl;
    Vec3 s;
    const dtPolyRef startRef = StartOnMesh(from, s);
    if (!startRef)
        return false;
    const Vec3 end = m.ToMesh(to);
    dtRaycastHit ray{};
    ray.path = m.polyScratch.data();
    ray.maxPath = nav::maxPathPolys;
    if (dtStatusFailed(m.query->raycast(startRef, &s.x, &end.x, &m.filter, 0, &ray, 0)))
        return false;
    // The last polygon the ray entered, whose surface gives the height at the stop.
    const dtPolyRef last = ray.pathCount > 0 ? m.polyScratch[static_cast<size_t>(ray.pathCount - 1)] : startRef;
    // Detour leaves t at FLT_MAX when the ray reaches its end; otherwise t is the share of the way
    // covered. An 8 m ray with t = 0.25 stops after 2 m.
    const bool blocked = ray.t < FLT_MAX;
    Vec3 p = blocked ? s + (end - s) * ray.t : end;
    // The ray runs in x and z only, so the interpolated height can be off the ground and is
    // replaced.
    p.y = m.SurfaceHeight(last, p);
    hit.position = m.ToWorld(p);
    hit.distance = math::Distance(s, p);
    if (blocked)
    {
        hit.normal = Vec3(ray.hitNormal[0], ray.hitNormal[1], ray.hitNormal[2]);
        hit.hit = true;
    }
    // False means either a free way, with the end point in hit.position, or a start off the mesh,
    // which leaves hit at its defaults.
    return blocked;
}

bool NavMeshSystem::FindClosestEdge(const Vec3& point, NavMeshHit& hit)
{
    hit = NavMeshHit{};
    Impl& m = *impl;
    Vec3 s;
    const dtPolyRef startRef = StartOnMesh(point, s);
    if (!startRef)
        return false;
    float dist = 0.0f, pos[3], normal[3];
    // The search goes out to 1000 m. The distance counts from the spot on the mesh, not from the
    // point passed in.
    if (dtStatusFailed(m.query->findDistanceToWall(startRef, &s.x, 1000.0f, &m.filter, &dist, pos, normal)))
        return false;
    hit.position = m.ToWorld(Vec3(pos[0], pos[1], pos[2]));
    hit.normal = Vec3(normal[0], normal[1], normal[2]);
    hit.distance = dist;
    hit.hit = true;
    return true;
}

// ---- Debug drawing ------------------------------------------------------------------------------

void NavMeshSystem::DrawMesh(const LineSink& line) const
{
    const Impl& m = *impl;
    if (!m.mesh || !line)
        return;
    const Color surface(0.2f, 0.5f, 1.0f, 1.0f), jump(1.0f, 0.6f, 0.1f, 1.0f);
    const dtNavMesh& nm = *m.mesh;
    for (int it = 0; it < nm.getMaxTiles(); ++it)
    {
        const dtMeshTile* tile = nm.getTile(it);
        if (!tile || !tile->header)
            continue;
        for (int ip = 0; ip < tile->header->polyCount; ++ip)
        {
            const dtPoly& p = tile->polys[ip];
            // A link polygon has just two corners and no detail triangles, so it has to be handled
            // before the detail lookup below.
            if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION)
            {
                const float* a = &tile->verts[p.verts[0] * 3];
                const float* b = &tile->verts[p.verts[1] * 3];
                line(m.ToWorld(Vec3(a[0], a[1], a[2])), m.ToWorld(Vec3(b[0], b[1], b[2])), jump);
                continue;
            }
            const dtPolyDetail& pd = tile->detailMeshes[ip];
            for (int k = 0; k < pd.triCount; ++k)
            {
                const unsigned char* t = &tile->detailTris[(pd.triBase + k) * 4];
                Vec3 v[3];
                for (int j = 0; j < 3; ++j)
                {
                    // Same numbering as in BuildPlanes: the polygon's own corners first, then the
                    // extra detail vertices.
                    const float* src = t[j] < p.vertCount
                                           ? &tile->verts[p.verts[t[j]] * 3]
                                           : &tile->detailVerts[(pd.vertBase + (t[j] - p.vertCount)) * 3];
                    v[j] = m.ToWorld(Vec3(src[0], src[1], src[2]));
                }
                line(v[0], v[1], surface);
                line(v[1], v[2], surface);
                line(v[2], v[0], surface);
            }
        }
    }
}

void NavMeshSystem::DrawAgentPaths(const LineSink& line) const
{
    const Impl& m = *impl;
    if (!line)
        return;
    const Color walk(0.2f, 1.0f, 0.3f, 1.0f), jump(1.0f, 0.6f, 0.1f, 1.0f);
    // The agent arrays run in parallel, so index i is the same agent in each of them.
    for (size_t i = 0; i < m.owner.size(); ++i)
    {
        const nav::Route& r = m.route[i];
        if (!(m.flags[i] & nav::Active) || m.motion[i] == nav::Motion::Idle || !r.HasCorners())
            continue;
        Vec3 from = m.ToWorld(m.pos[i]);
        for (int k = r.next; k < r.cornerCount; ++k)
        {
            const Vec3 to = m.ToWorld(r.corners[static_cast<size_t>(k)]);
            // Detour sets the flag on the corner where a link begins, so the line leaving that
            // corner is the jump. This also holds for an agent already on the link, whose next
            // corner is the far end.
            const bool link = k > 0 && (r.cornerFlags[static_cast<size_t>(k - 1)] & DT_STRAIGHTPATH_OFFMESH_CONNECTION);
            line(from, to, link ? jump : walk);
            from = to;
        }
    }
}

// ---- Per frame ----------------------------------------------------------------------------------

void NavMeshSystem::FlushPathRequests()
{
    if (impl->owner.empty())
        return;
    // The order counts: agents can only be placed on a mesh, and a request needs a placed agent to
    // start from.
    EnsureMesh();
    impl->PlaceWaiting();
    // No limit here: all waiting requests are worked off now instead of being spread over frames.
    impl->ProcessRequests(INT_MAX);
}

void NavMeshSystem::AfterUpdate(float dt)
{
    if (impl->owner.empty())
        return;
    EnsureMesh();
    impl->PlaceWaiting();
    // At least one request is answered per frame, so a limit of 0 or less slows paths down but
    // cannot stop them. Requests run before Update so that new paths are there for this frame's
    // movement.
    impl->ProcessRequests(std::max(1, maxPathsPerFrame));
    impl->Update(dt);
}
} // namespace ft
