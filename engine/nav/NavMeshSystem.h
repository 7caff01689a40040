#pragma once
// The scene's navigation: its baked mesh, the path queries on it, and every NavAgent of the scene,
// moved together once per frame after the frame updates.
#include "engine/math/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavPath.h"
#include "engine/scene/FrameHooks.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ft
{
class Scene;
class NavAgent;
class NavLink;
class NavMeshSurface;

class NavMeshSystem final : public SceneSystem
{
public:
    explicit NavMeshSystem(Scene& scene);
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    static NavMeshSystem& Get(Scene& scene) { return scene.System<NavMeshSystem>(); }

    /// What BakeFromScene and Rebuild bake with. A scene loaded from a level starts with the level's
    /// navigation settings (and the bake on first use takes them again).
    NavBuildSettings settings;
    /// Bake the first time the mesh is needed if nobody baked before: the scene's first
    /// NavMeshSurface, or else all its static colliders.
    bool autoBake = true;
    /// Full path searches per frame; further requests wait (pathPending) for the next frames.
    int maxPathsPerFrame = 64;

    // ---- Baking ------------------------------------------------------------------------------
    /// Bakes from the given triangles plus the scene's NavLink components (and `connections`) and
    /// replaces the current mesh; inputs baked before (see NavBakeCache) give their stored mesh. Agents are put back on the new mesh and their paths planned again.
    /// False, with an error logged, when the bake fails; the old mesh then stays.
    bool Bake(const NavBuildSettings& buildSettings, const std::vector<NavSourceMesh>& sources,
              const std::vector<NavOffMeshConnection>& connections = {});
    /// Bakes `settings` from the scene's static geometry: enabled, solid colliders on active objects
    /// that carry no rigid body.
    bool BakeFromScene();
    /// The run-time rebuild: the same bake again (the surface that built the mesh last, or
    /// BakeFromScene) from the geometry of now.
    bool Rebuild();
    /// Drops the mesh; agents are left off the mesh until the next bake.
    void ClearMesh();
    bool hasMesh() const;
    /// Figures of the last successful bake (its `mesh` is always null here).
    const NavBuildResult& lastBake() const { return bakeInfo; }
    /// Counts successful bakes, so holders of mesh data can tell it was replaced.
    int meshVersion() const { return bakeCount; }

    // ---- Queries (all positions in world space; the query box is settings.queryExtents) --------
    /// Path from the mesh point nearest `from` to the one nearest `to`. True unless Invalid.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path);
    /// The mesh point nearest `point` within `maxDistance`. False (hit.hit false) when there is none.
    bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance);
    /// Walks a straight line over the mesh from `from` (snapped onto it) towards `to`. True when a
    /// wall stops it; `hit` tells where, with the wall's normal. False when the line gets through
    /// (hit.position is then the end) or `from` is off the mesh (hit.hit false, distance infinite).
    bool Raycast(const Vec3& from, const Vec3& to, NavMeshHit& hit);
    /// The nearest mesh border (wall) to `point`; false when `point` is off the mesh.
    bool FindClosestEdge(const Vec3& point, NavMeshHit& hit);

    // ---- Agents --------------------------------------------------------------------------------
    int agentCount() const;
    /// What the agents asked of the mesh so far (benchmarks and profiling read it): new
    /// destinations, the full path searches and the cheap re-targets that served them, and
    /// destinations or searches that found no way.
    struct PathStats
    {
        long requests = 0, searches = 0, retargets = 0, failures = 0;
        /// Metres walked along paths by all agents together.
        double walked = 0.0;
    };
    const PathStats& pathStats() const;
    /// Runs every waiting path request now, without the per-frame limit.
    void FlushPathRequests();
    void AfterUpdate(float dt) override;
    /// After other systems' after-update work (nothing else moves agents' objects then).
    int Order() const override { return 100; }

    // ---- Debug drawing -------------------------------------------------------------------------
    using LineSink = std::function<void(const Vec3& a, const Vec3& b, const Color& color)>;
    /// Every triangle edge of the mesh surface (blue), off-mesh connections (orange).
    void DrawMesh(const LineSink& line) const;
    /// Each moving agent's remaining path from its position (green), off-mesh legs (orange).
    void DrawAgentPaths(const LineSink& line) const;

    struct Impl;

private:
    friend class NavAgent;
    friend class NavLink;
    friend class NavMeshSurface;
    /// `origin` is said after the bake line ("" for a fresh bake).
    bool Install(NavBuildResult result, std::string_view origin = {});
    bool EnsureMesh();
    /// The mesh polygon under a world point, with the point on it; 0 off the mesh (or without one).
    unsigned int StartOnMesh(const Vec3& world, Vec3& onMesh);
    void ApplyLevelSettings();
    void LinkActivationChanged(const NavLink& link);

    std::unique_ptr<Impl> impl;
    NavBuildResult bakeInfo;
    int bakeCount = 0;
    bool triedAutoBake = false;
    ComponentRef<NavMeshSurface> lastSurface;
};
} // namespace ft
