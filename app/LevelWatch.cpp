/*
 * Polls the write times of a level file and the templates it reaches, and swaps in a rebuilt scene
 * when one changes. BeginFrame does the polling; Reload builds the new scene first, parks it in
 * pendingScene and then requests the reload. During that reload SceneUnloading notes the old
 * player's pose, the wrapped sceneFactory hands over the parked scene, and the onSceneLoaded hook
 * puts the pose back. Start wraps whatever factory it finds, so the engine's own must be set
 * before it runs.
 */
#include "app/LevelWatch.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/level/LevelLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "player/Velmor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <system_error>

namespace ft
{
namespace
{
// Templates named anywhere in a level or template file, as written ("templates/grunt.json").
void CollectTemplates(const nlohmann::json& j, std::vector<std::string>& out)
{
    if (j.is_object())
    {
        if (auto t = j.find("template"); t != j.end() && t->is_string())
            out.push_back(t->get<std::string>());
        for (const auto& [key, value] : j.items())
            CollectTemplates(value, out);
    }
    else if (j.is_array())
        for (const auto& value : j)
            CollectTemplates(value, out);
}

std::filesystem::file_time_type Stamp(const std::string& file)
{
    // The error_code form does not throw. A file that cannot be read gets the minimum time, so
    // both its disappearance and its return count as changes.
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(file, ec);
    return ec ? std::filesystem::file_time_type::min() : t;
}
} // namespace

LevelWatch::~LevelWatch()
{
    // The hook captures `this` and must not outlive it; -1 means Start never added one.
    if (loadedHook >= 0)
        engine().onSceneLoaded.Remove(loadedHook);
}

void LevelWatch::Start(const std::string& levelFile)
{
    level = levelFile;
    Engine& e = engine();
    auto original = e.sceneFactory;
    auto pending = pendingScene;
    // Captures the shared holder rather than `this`, so the factory left in the engine still works
    // after this object is gone.
    e.sceneFactory = [original, pending](Engine& en) -> std::unique_ptr<Scene> {
        // Moving the scene out empties the holder, so the next ordinary load goes to the original
        // factory.
        if (*pending)
            return std::move(*pending);
        return original ? original(en) : nullptr;
    };
    loadedHook = e.onSceneLoaded.Add([this](Scene& scene) {
        // Loads that this class did not ask for keep the level's own player pose.
        if (!reloading)
            return;
        reloading = false;
        if (!keepPlayer)
            return;
        GameObject* player = scene.FindWithTag("Player");
        if (!player)
            return;
        player->transform().SetPosition(playerPosition);
        player->transform().SetRotation(playerRotation);
        if (Camera* camera = Camera::Main(scene); camera && camera->transform().IsChildOf(player->transform()))
            camera->transform().SetLocalRotation(viewRotation);
        if (Velmor* look = player->GetComponent<Velmor>(); look && hasLook)
            look->targetAngles = lookAngles;
        Physics::World(scene).SyncTransforms();
    });
    Rescan();
    Log::Info("Watching " + std::to_string(watched.size()) + " level file(s) for changes");
}

void LevelWatch::Rescan()
{
    watched.clear();
    const std::string path = LevelLoader::Locate(level);
    if (path.empty())
        return;
    // The list doubles as a work queue. The loop goes by index because push_back may reallocate
    // it, and the duplicate check ends the walk even if templates name each other in a circle.
    watched.push_back(path);
    // Templates of templates too; each file once.
    for (size_t i = 0; i < watched.size(); ++i)
    {
        std::ifstream in(watched[i]);
        // With exceptions turned off, a half-saved file gives a discarded value: it stays watched
        // but adds no templates.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded())
            continue;
        std::vector<std::string> names;
        CollectTemplates(j, names);
        for (const std::string& name : names)
            if (const std::string found = LevelLoader::Locate(name);
                !found.empty() && std::find(watched.begin(), watched.end(), found) == watched.end())
                watched.push_back(found);
    }
    // Changed compares by index, so stamps must match watched entry for entry.
    stamps.clear();
    for (const std::string& f : watched)
        stamps.push_back(Stamp(f));
}

bool LevelWatch::Changed()
{
    // Tests for a different time, not a later one, so restoring an older copy also counts.
    for (size_t i = 0; i < watched.size(); ++i)
        if (Stamp(watched[i]) != stamps[i])
            return true;
    return false;
}

void LevelWatch::BeginFrame()
{
    const double now = engine().time.unscaledTime;
    if (level.empty() || now < nextPoll)
        return;
    nextPoll = now + pollSeconds;
    if (watched.empty() || !Changed())
        return;
    Reload();
}

void LevelWatch::Reload()
{
    const std::vector<std::string> before = watched;
    Rescan(); // the edit may use other templates now; the stamps are taken before the build reads them
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> fresh = LevelLoader::Build(engine(), level, problems);
    // Even a scene that was built is refused if it came with problems. The stamps are already
    // renewed, so the same bad edit is not reported again at the next poll.
    if (!fresh || !problems.empty())
    {
        ++refusedCount;
        Log::Warning("--watch: " + level + " has problems; the running level stays");
        for (const LoadProblem& p : problems)
            Log::Warning(p.ToString());
        return;
    }
    *pendingScene = std::move(fresh);
    // Tells SceneUnloading and the loaded hook that the coming reload is this one; the hook clears
    // it.
    reloading = true;
    ++reloadCount;
    Log::Info("--watch: " + level + " changed; reloading it at the end of the frame");
    engine().RequestReload();
}

void LevelWatch::SceneUnloading(Scene& scene)
{
    if (!reloading)
        return;
    // Cleared first so that a pose from an earlier reload is not applied when this scene has no
    // player.
    keepPlayer = false;
    hasLook = false;
    if (GameObject* player = scene.FindWithTag("Player"))
    {
        keepPlayer = true;
        playerPosition = player->transform().position();
        playerRotation = player->transform().rotation();
        if (Camera* camera = Camera::Main(scene); camera && camera->transform().IsChildOf(player->transform()))
            viewRotation = camera->transform().localRotation();
        if (Velmor* look = player->GetComponent<Velmor>())
        {
            lookAngles = look->targetAngles;
            hasLook = true;
        }
    }
}
} // namespace ft
