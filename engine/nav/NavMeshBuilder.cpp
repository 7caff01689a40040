/*
 * Turns triangles into a Detour mesh: the settings are checked, BuildSoup moves the sources into
 * world space and tells flat from steep, PlanTiles lays the grid, and BuildTile takes one tile
 * after another through voxels, regions, outlines and polygons to a packed block that the mesh
 * takes over. CheckNavBake runs the steps up to PlanTiles, so input it refuses is refused by
 * BuildNavMesh in the same words. Errors travel as text, empty for success. Finding nothing to
 * walk on is not an error: the mesh is then simply null.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ft
{
// Detour creates the mesh with its own allocator, so it has to go back through Detour and not
// through delete.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavSourceMesh NavSourceMesh::Box(const Vec3& center, const Vec3& size, const Mat4& localToWorld)
{
    NavSourceMesh m;
    m.localToWorld = localToWorld;
    const Vec3 h = size * 0.5f;
    // Bit 0 of i picks the side in x, bit 1 in y and bit 2 in z: corner 5 (binary 101) lies at +x,
    // -y, +z. The face table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Outward faces; the winding does not matter to the bake, which looks at the slope only.
    static const uint32_t faces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                          {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces)
        m.indices.insert(m.indices.end(), {f[0], f[1], f[2]});
    return m;
}

namespace
{
/// Every source triangle in world space, with its area and its footprint for picking tiles.
struct Soup
{
    std::vector<float> verts;
    // Three indices per triangle into the vertices of the whole soup, not of one source. This
    // list, areas and footprint grow together, so triangle t is found in all three.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<float> footprint; // minx, minz, maxx, maxz per triangle
};

/// The Recast intermediates of one tile, freed together however the build ends.
struct Scratch
{
    // Each pointer stays null until its step has run, and Recast's free functions accept null, so
    // a build may return at any point. Copying is forbidden because two owners would free the same
    // fields twice.
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch()
    {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// Appends the sources to the soup one by one. On an error it returns at once and leaves the soup
// half filled, so callers have to look at the error before they use the triangles.
void BuildSoup(const NavBuildSettings& s, const std::vector<NavSourceMesh>& sources, Soup& soup, std::string& error)
{
    // A triangle is flat enough when the upward part of its unit normal exceeds this cosine: 45
    // degrees gives about 0.707. The clamp at 89.9 keeps the threshold above zero, so an upright
    // wall does not pass as ground.
    const float walkableThr = std::cos(math::Clamp(s.maxSlope, 0.0f, 89.9f) * math::deg2Rad);
    for (size_t si = 0; si < sources.size(); ++si)
    {
        const NavSourceMesh& src = sources[si];
        if (src.indices.size() % 3 != 0)
        {
            error = "navigation source " + std::to_string(si) + ": the index count is not a multiple of 3";
            return;
        }
        // Source indices count from the source's own first vertex; base shifts them into the soup.
        // After one box of 8 corners the next source starts at 8.
        const int base = static_cast<int>(soup.verts.size() / 3);
        for (const Vec3& v : src.vertices)
        {
            Vec3 w = math::TransformPoint(src.localToWorld, v);
            soup.verts.insert(soup.verts.end(), {w.x, w.y, w.z});
        }
        for (size_t i = 0; i < src.indices.size(); i += 3)
        {
            const uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (a >= src.vertices.size() || b >= src.vertices.size() || c >= src.vertices.size())
            {
                error = "navigation source " + std::to_string(si) + ": triangle " + std::to_string(i / 3) +
                        " indexes past the vertices";
                return;
            }
            // These pointers stay valid through the loop because all vertices of this source were
            // appended before it; adding vertices in here could move the array.
            const float* p0 = &soup.verts[(base + static_cast<int>(a)) * 3];
            const float* p1 = &soup.verts[(base + static_cast<int>(b)) * 3];
            const float* p2 = &soup.verts[(base + static_cast<int>(c)) * 3];
            float e0[3], e1[3], n[3];
            rcVsub(e0, p1, p0);
            rcVsub(e1, p2, p0);
            rcVcross(n, e0, e1);
            const float len = std::sqrt(rcVdot(n, n));
            // A triangle without area has no normal to divide by. It enters none of the lists, so
            // triangleCount leaves it out too.
            if (len <= 1e-12f)
                continue; // degenerate
            // Either winding counts: mirrored transforms and hand-made meshes flip it.
            const bool flat = std::fabs(n[1]) / len > walkableThr;
            soup.tris.insert(soup.tris.end(), {base + static_cast<int>(a), base + static_cast<int>(b),
                                               base + static_cast<int>(c)});
            // Steep or unwalkable triangles are kept with the null area instead of being dropped,
            // because they still have to fill voxels and block the agent.
            soup.areas.push_back(src.walkable && flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
            // Height is left out, since tiles divide the level in x and z only.
            soup.footprint.insert(soup.footprint.end(),
                                  {std::min({p0[0], p1[0], p2[0]}), std::min({p0[2], p1[2], p2[2]}),
                                   std::max({p0[0], p1[0], p2[0]}), std::max({p0[2], p1[2], p2[2]})});
        }
    }
}

// Each tile works on its own copy of the configuration because bounds and grid size differ from
// tile to tile. ty counts tiles along world z.
struct TileJob
{
    rcConfig cfg;
    int tx = 0, ty = 0;
};

/// One tile through the whole pipeline. False with `error` set on failure; true with null data
/// when the tile holds nothing walkable.
bool BuildTile(rcContext& ctx, const NavBuildSettings& s, const TileJob& job, const Soup& soup,
               const std::vector<NavOffMeshConnection>& cons, std::vector<int>& tileTris,
               std::vector<unsigned char>& tileAreas, unsigned char*& outData, int& outSize, std::string& error)
{
    const rcConfig& cfg = job.cfg;
    outData = nullptr;
    outSize = 0;
    // The two lists belong to the caller and are only cleared here, so their memory serves one
    // tile after another.
    tileTris.clear();
    tileAreas.clear();
    const size_t triCount = soup.areas.size();
    for (size_t t = 0; t < triCount; ++t)
    {
        const float* fp = &soup.footprint[t * 4];
        // cfg's bounds include the tile's padding, so triangles of neighbouring tiles are picked
        // up as well. A triangle that just touches the bounds counts as inside.
        if (fp[2] < cfg.bmin[0] || fp[0] > cfg.bmax[0] || fp[3] < cfg.bmin[2] || fp[1] > cfg.bmax[2])
            continue;
        tileTris.insert(tileTris.end(), {soup.tris[t * 3], soup.tris[t * 3 + 1], soup.tris[t * 3 + 2]});
        tileAreas.push_back(soup.areas[t]);
    }
    if (tileAreas.empty())
        return true;

    Scratch w;
    w.solid = rcAllocHeightfield();
    if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    {
        error = "out of memory for the voxel field";
        return false;
    }
    // The whole vertex array is passed because the picked triangles still index into the full
    // soup.
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), static_cast<int>(soup.verts.size() / 3), tileTris.data(),
                              tileAreas.data(), static_cast<int>(tileAreas.size()), *w.solid, cfg.walkableClimb))
    {
        error = "could not voxelise the triangles";
        return false;
    }
    // The filters change the solid field, so they must run before the compact field is made from
    // it. This one can make spans walkable and the next two only take that away, so the ledge and
    // head room tests have the last word.
    if (s.filterLowHangingObstacles)
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    if (s.filterLedgeSpans)
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    if (s.filterWalkableLowHeightSpans)
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

    w.chf = rcAllocCompactHeightfield();
    if (!w.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf))
    {
        error = "could not build the compact voxel field";
        return false;
    }
    // The compact field has its own spans, so the solid one can go early to keep peak memory down.
    // The null stops Scratch from freeing it a second time.
    rcFreeHeightField(w.solid);
    w.solid = nullptr;
    // Shrinking the area by the agent's radius before regions are formed lets later path queries
    // treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf))
    {
        error = "could not erode the walkable area";
        return false;
    }
    // Starts false, so a partitioning value outside the listed cases ends in the error below.
    bool regions = false;
    switch (s.partitioning)
    {
    case NavBuildSettings::Partitioning::Watershed:
        // Only the watershed method needs the distance field, and it must be there before the
        // regions are grown.
        regions = rcBuildDistanceField(&ctx, *w.chf) &&
                  rcBuildRegions(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    case NavBuildSettings::Partitioning::Monotone:
        regions = rcBuildRegionsMonotone(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        break;
    case NavBuildSettings::Partitioning::Layers:
        // This method takes no merge size, so regionMergeSize has no effect with Layers.
        regions = rcBuildLayerRegions(&ctx, *w.chf, cfg.borderSize, cfg.minRegionArea);
        break;
    }
    if (!regions)
    {
        error = "could not partition the walkable area into regions";
        return false;
    }
    w.cset = rcAllocContourSet();
    if (!w.cset || !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
    {
        error = "could not trace the region outlines";
        return false;
    }
    // No outline means that nothing walkable was left after filtering and erosion: success without
    // data, and Scratch frees the rest.
    if (w.cset->nconts == 0)
        return true;
    w.pmesh = rcAllocPolyMesh();
    if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh))
    {
        error = "could not build the polygons";
        return false;
    }
    w.dmesh = rcAllocPolyMeshDetail();
    if (!w.dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.dmesh))
    {
        error = "could not build the height detail";
        return false;
    }
    if (w.pmesh->npolys == 0)
        return true;
    // Polygons store their corners as 16-bit indices with 0xffff reserved for an empty slot, so
    // Detour would refuse the tile. Testing here gives an error that tells the user what to
    // change.
    if (w.pmesh->nverts >= 0xffff)
    {
        error = "too many polygon corners in one tile; set a smaller tileSize";
        return false;
    }
    // Detour's filters look at the flags, so walkable polygons get the walk flag and others stay
    // closed with 0. Ground then becomes area 0, apart from the links, which use area 1.
    for (int i = 0; i < w.pmesh->npolys; ++i)
    {
        w.pmesh->flags[i] = w.pmesh->areas[i] == RC_WALKABLE_AREA ? NavPolyWalk : 0;
        if (w.pmesh->areas[i] == RC_WALKABLE_AREA)
            w.pmesh->areas[i] = 0;
    }

    std::vector<float> conVerts, conRad;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned char> conAreas, conDir;
    std::vector<unsigned int> conIds;
    // Ends are given on the ground; the mesh surface lies one cell above it. Detour drops a link
    // whose start lies below the tile's lowest surface less the climb, and a start given exactly
    // on the lowest ground can land a rounding error under that bound (seen with maxClimb equal to
    // the cell height): a little extra height keeps it, and Detour snaps both ends onto the mesh.
    const float lift = cfg.ch + 0.5f * std::min(cfg.ch, s.maxClimb);
    // The arrays run in parallel, with six floats per connection in conVerts and one entry in each
    // of the others. With 0.2 m cells and a 0.9 m climb both ends are raised by 0.2 + 0.1 = 0.3 m;
    // with no climb at all by 0.2 m.
    for (const NavOffMeshConnection& c : cons)
    {
        conVerts.insert(conVerts.end(),
                        {c.start.x, c.start.y + lift, c.start.z, c.end.x, c.end.y + lift, c.end.z});
        conRad.push_back(c.radius);
        conFlags.push_back(NavPolyJump);
        conAreas.push_back(1);
        conDir.push_back(c.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        conIds.push_back(c.userId);
    }

    // Zeroing first gives the parameters not set below, such as the tile layer, a defined value.
    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = w.pmesh->verts;
    p.vertCount = w.pmesh->nverts;
    p.polys = w.pmesh->polys;
    p.polyAreas = w.pmesh->areas;
    p.polyFlags = w.pmesh->flags;
    p.polyCount = w.pmesh->npolys;
    p.nvp = w.pmesh->nvp;
    p.detailMeshes = w.dmesh->meshes;
    p.detailVerts = w.dmesh->verts;
    p.detailVertsCount = w.dmesh->nverts;
    p.detailTris = w.dmesh->tris;
    p.detailTriCount = w.dmesh->ntris;
    // Each tile keeps the connections that start inside it.
    p.offMeshConVerts = conVerts.data();
    p.offMeshConRad = conRad.data();
    p.offMeshConFlags = conFlags.data();
    p.offMeshConAreas = conAreas.data();
    p.offMeshConDir = conDir.data();
    p.offMeshConUserID = conIds.data();
    p.offMeshConCount = static_cast<int>(cons.size());
    // Detour wants these three in metres, unlike the voxel counts in cfg that Recast used.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    p.tileX = job.tx;
    p.tileY = job.ty;
    // The polygon mesh's bounds are taken, not those in cfg: Recast has already cut the padding
    // off them, so the tile covers just its own square.
    rcVcopy(p.bmin, w.pmesh->bmin);
    rcVcopy(p.bmax, w.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // The tree speeds up box searches such as the one for the nearest polygon.
    p.buildBvTree = true;
    // On success outData is memory from Detour's allocator and belongs to the caller, which must
    // hand it to a mesh or free it with dtFree.
    if (!dtCreateNavMeshData(&p, &outData, &outSize))
    {
        error = "could not pack the navigation tile";
        return false;
    }
    return true;
}

// Smallest power of two not below v: 5 gives 8, 8 stays 8, and 0 and 1 give 1. Above 2^31 r would
// wrap to 0 and the loop would not end; PlanTiles keeps tile counts far below that.
unsigned int NextPow2(unsigned int v)
{
    unsigned int r = 1;
    while (r < v)
        r <<= 1;
    return r;
}

// Number of bits needed to tell v things apart: 1 gives 0, 8 gives 3, and 5 gives 3 as well.
int Log2(unsigned int v)
{
    int r = 0;
    while ((1u << r) < v)
        ++r;
    return r;
}

// The sizes that must be positive are tested as "not greater than zero", which also refuses NaN.
// The slope is not tested because BuildSoup clamps it.
std::string CheckSettings(const NavBuildSettings& s)
{
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f) || !(s.agentHeight > 0.0f) || s.agentRadius < 0.0f ||
        s.maxClimb < 0.0f || s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        return "bad navigation settings: cell sizes and agent height must be positive, "
               "radius and climb not negative, vertsPerPoly 3..6";
    return {};
}

/// The voxel grid and its tiles for geometry within `bmin`..`bmax`; an error when Detour cannot
/// hold that many tiles (or the grid does not even fit an int, which Recast would overflow).
std::string PlanTiles(const NavBuildSettings& s, const float* bmin, const float* bmax, int& gw, int& gh,
                      int& tileSize, int& tilesX, int& tilesY)
{
    // Counted in double, because a huge extent over a tiny cell would overflow an int before it
    // could be refused.
    const double cellsX = std::ceil((static_cast<double>(bmax[0]) - bmin[0]) / s.cellSize);
    const double cellsZ = std::ceil((static_cast<double>(bmax[2]) - bmin[2]) / s.cellSize);
    tileSize = s.tileSize;
    // Up to 1024 cells on the longer side the level is one tile. A square level of 300 m with 0.2
    // m cells has 1500 cells a side, so it is cut into 256-cell tiles, 6 by 6.
    if (tileSize <= 0 && std::max(cellsX, cellsZ) > 1024)
        tileSize = 256;
    // A requested size below 16 cells is raised to 16.
    if (tileSize > 0)
        tileSize = std::max(tileSize, 16);
    const double tilesNeeded =
        tileSize > 0 ? std::ceil(cellsX / tileSize) * std::ceil(cellsZ / tileSize) : 1.0;
    // 16384 tiles use 14 of the 22 bits that BuildNavMesh shares between tile and polygon numbers,
    // which leaves 256 polygons a tile. The cell test is negated so that NaN fails it too.
    if (tilesNeeded > static_cast<double>(1 << 14) || !(cellsX < 1e9 && cellsZ < 1e9))
    {
        char count[32];
        std::snprintf(count, sizeof count, "%.0f", tilesNeeded);
        return std::string("the level needs ") + count + " navigation tiles (at most 16384); set a larger cellSize";
    }
    // Runs only after the check above, since Recast converts the cell counts to int here.
    rcCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
    tilesX = tilesY = 1;
    if (tileSize > 0)
    {
        // Division rounding up, so a partly filled last tile is counted: 1500 cells in tiles of
        // 256 give (1500 + 255) / 256 = 6.
        tilesX = (gw + tileSize - 1) / tileSize;
        tilesY = (gh + tileSize - 1) / tileSize;
    }
    return {};
}
} // namespace

std::string CheckNavBake(const NavBuildSettings& s, const std::vector<NavSourceMesh>& sources)
{
    if (std::string error = CheckSettings(s); !error.empty())
        return error;
    Soup soup;
    std::string error;
    BuildSoup(s, sources, soup, error);
    // A level without usable triangles gives the empty string: there is nothing to bake, but
    // nothing to refuse either. The bounds below need at least one vertex.
    if (!error.empty() || soup.areas.empty())
        return error;
    float bmin[3], bmax[3];
    rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), bmin, bmax);
    int gw = 0, gh = 0, tileSize = 0, tilesX = 0, tilesY = 0;
    return PlanTiles(s, bmin, bmax, gw, gh, tileSize, tilesX, tilesY);
}

NavBuildResult BuildNavMesh(const NavBuildSettings& s, const std::vector<NavSourceMesh>& sources,
                            const std::vector<NavOffMeshConnection>& connections)
{
    NavBuildResult result;
    result.offMeshConnectionCount = 0;
    result.error = CheckSettings(s);
    if (!result.error.empty())
        return result;
    Soup soup;
    BuildSoup(s, sources, soup, result.error);
    if (!result.error.empty())
        return result;
    result.triangleCount = static_cast<int>(soup.areas.size());
    if (soup.areas.empty())
        return result;

    rcConfig base;
    // Leaves tileSize and borderSize at 0, which is what a one-tile bake needs; the tiled branch
    // sets them per tile.
    std::memset(&base, 0, sizeof(base));
    base.cs = s.cellSize;
    base.ch = s.cellHeight;
    base.walkableSlopeAngle = s.maxSlope;
    // Height and radius round up and the climb rounds down, so voxels do not make the agent
    // nimbler than it is. With 0.2 m cells a 0.5 m radius becomes 3 cells and a 0.9 m climb
    // becomes 4.
    base.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    base.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    base.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    base.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    base.maxSimplificationError = s.edgeMaxError;
    // Recast expects an area, so a side of 8 becomes 64 cells and a merge size of 20 becomes 400.
    base.minRegionArea = s.regionMinSize * s.regionMinSize;
    base.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    base.maxVertsPerPoly = s.vertsPerPoly;
    // Recast reads 0 as no extra height samples, and distances under 0.9 cells are treated that
    // way. The default of 6 cells of 0.2 m samples every 1.2 m.
    base.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    base.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), base.bmin, base.bmax);
    // Voxel layers start at a whole number of cells, so floors at such heights come out exact.
    base.bmin[1] = std::floor(base.bmin[1] / s.cellHeight) * s.cellHeight;
    result.surfaceLift = s.cellHeight;
    result.bounds = Bounds::FromMinMax(Vec3(base.bmin[0], base.bmin[1], base.bmin[2]),
                                       Vec3(base.bmax[0], base.bmax[1], base.bmax[2]));
    int gw = 0, gh = 0, tileSize = 0, tilesX = 1, tilesY = 1;
    result.error = PlanTiles(s, base.bmin, base.bmax, gw, gh, tileSize, tilesX, tilesY);
    if (!result.error.empty())
        return result;
    // Geometry without breadth (a box scaled to nothing on one side) has no cell to walk on; Recast
    // would write past a voxel field zero cells wide.
    if (gw < 1 || gh < 1)
        return result;
    // A 32-bit polygon reference holds a salt of at least 10 bits, a tile number and a polygon
    // number, so the last two share 22 bits. 36 tiles round up to 64 and take 6 bits, leaving 16
    // for 65536 polygons a tile.
    const int tileBits = Log2(NextPow2(static_cast<unsigned int>(tilesX * tilesY)));

    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, base.bmin);
    // With tiles the edge is the full tile size, even for a last tile the level only partly fills;
    // a single tile takes the level's own extent.
    params.tileWidth = tileSize > 0 ? static_cast<float>(tileSize) * s.cellSize : base.bmax[0] - base.bmin[0];
    params.tileHeight = tileSize > 0 ? static_cast<float>(tileSize) * s.cellSize : base.bmax[2] - base.bmin[2];
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params)))
    {
        result.error = "could not set up the navigation mesh";
        return result;
    }

    rcContext ctx(false);
    std::vector<int> tileTris;
    std::vector<unsigned char> tileAreas;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
        {
            TileJob job;
            job.cfg = base;
            job.tx = tx;
            job.ty = ty;
            rcConfig& cfg = job.cfg;
            if (tileSize > 0)
            {
                cfg.tileSize = tileSize;
                // The padding lets erosion and region building see the ground beyond the tile's
                // edge; without it the mesh would shrink back from each seam. A radius of 3 cells
                // gives 6 on either side, so a 256-cell tile voxelises 268.
                cfg.borderSize = cfg.walkableRadius + 3;
                cfg.width = tileSize + cfg.borderSize * 2;
                cfg.height = tileSize + cfg.borderSize * 2;
                const float ts = static_cast<float>(tileSize) * s.cellSize;
                const float pad = static_cast<float>(cfg.borderSize) * s.cellSize;
                // In metres from the level's corner, tile 1 of 51.2 m with 1.2 m padding reaches
                // from 50.0 to 103.6. Only x and z change; height keeps the range of the whole
                // level.
                cfg.bmin[0] = base.bmin[0] + static_cast<float>(tx) * ts - pad;
                cfg.bmin[2] = base.bmin[2] + static_cast<float>(ty) * ts - pad;
                cfg.bmax[0] = base.bmin[0] + static_cast<float>(tx + 1) * ts + pad;
                cfg.bmax[2] = base.bmin[2] + static_cast<float>(ty + 1) * ts + pad;
            }
            else
            {
                cfg.width = gw;
                cfg.height = gh;
            }
            unsigned char* data = nullptr;
            int size = 0;
            std::string tileError;
            if (!BuildTile(ctx, s, job, soup, connections, tileTris, tileAreas, data, size, tileError))
            {
                // One failed tile ends the whole bake. The half-built mesh is freed on return and
                // result.mesh stays null.
                result.error = tileError;
                if (tilesX * tilesY > 1)
                    result.error += " (tile " + std::to_string(tx) + ", " + std::to_string(ty) + ")";
                return result;
            }
            // A tile without walkable ground is left out of the mesh and not counted.
            if (!data)
                continue;
            // With this flag the mesh owns the data once the call succeeds. After a failure it is
            // still ours, hence the dtFree below.
            if (dtStatusFailed(mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)))
            {
                dtFree(data);
                result.error = "could not add a navigation tile";
                return result;
            }
            ++result.tileCount;
        }
    // The const reference is needed because Detour makes only the const getTile public.
    const dtNavMesh& nav = *mesh;
    for (int i = 0; i < nav.getMaxTiles(); ++i)
    {
        const dtMeshTile* tile = nav.getTile(i);
        if (!tile || !tile->header)
            continue;
        // Detour stores each connection as a polygon too, so those are subtracted. Counting from
        // the tiles shows the connections that were really kept, which can be fewer than were
        // passed in.
        result.polygonCount += tile->header->polyCount - tile->header->offMeshConCount;
        result.offMeshConnectionCount += tile->header->offMeshConCount;
    }
    // Without a single tile the mesh stays null, which callers take as nothing walkable since the
    // error is empty.
    if (result.tileCount > 0)
        result.mesh = std::move(mesh);
    return result;
}
} // namespace ft
