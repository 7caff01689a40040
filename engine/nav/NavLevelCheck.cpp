/*
 * Lays the level's agent and voxel values over the default bake settings, collects the scene's
 * sources and runs the bake's pre-check, so that a refusal turns into a load error before any
 * voxel work.
 */
#include "engine/nav/NavLevelCheck.h"

#include "engine/level/LevelSettings.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSceneSources.h"

namespace ft
{
void CheckLevelNavigation(Scene& scene, const LevelSettings& settings, LoadContext& context)
{
    // The same settings the level's own bake uses (NavMeshSystem::ApplyLevelSettings).
    NavBuildSettings s;
    const NavigationSettings& level = settings.navigation;
    s.agentRadius = level.agentRadius;
    s.agentHeight = level.agentHeight;
    s.maxClimb = level.maxClimb;
    s.maxSlope = level.maxSlope;
    s.cellSize = level.cellSize;
    s.cellHeight = level.cellHeight;
    std::vector<NavSourceMesh> sources;
    CollectNavSources(scene, sources);
    std::string error = CheckNavBake(s, sources);
    if (error.empty())
        return;
    // Both scopes must still be open when Error runs, since they tell it where the problem lies.
    LoadContext::Scope settingsScope(context, "settings");
    LoadContext::Scope navigationScope(context, "navigation");
    context.Error("the navigation mesh cannot be baked: " + error);
}
} // namespace ft
