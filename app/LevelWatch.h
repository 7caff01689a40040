#pragma once
// --watch: the designer's loop. When the level file or a template it uses changes on disk, the level
// is built again; a clean one replaces the running level at the end of the frame, with the player
// kept where it stands (position and view) and the agents started afresh. A level with problems
// leaves the running one alone and prints its problems.
#include "engine/math/Math.h"
#include "engine/scene/FrameHooks.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ft
{
class Scene;

class LevelWatch : public EngineService
{
public:
    explicit LevelWatch(Engine& engine) : EngineService(engine) {}
    ~LevelWatch() override;

    /// Seconds of real time between two looks at the files.
    double pollSeconds = 0.25;

    /// Watches `levelFile` (as given on the command line) and the templates it uses.
    void Start(const std::string& levelFile);

    void BeginFrame() override;
    void SceneUnloading(Scene& scene) override;

    /// Files being watched (the level first).
    const std::vector<std::string>& files() const { return watched; }
    /// Reloads made so far, and edits refused for their problems.
    int reloads() const { return reloadCount; }
    int refusals() const { return refusedCount; }

private:
    void Rescan();
    bool Changed();
    void Reload();

    std::string level;
    // The fresh level handed to the reload, built (and so checked) when the edit was seen.
    std::shared_ptr<std::unique_ptr<Scene>> pendingScene = std::make_shared<std::unique_ptr<Scene>>();
    std::vector<std::string> watched;
    std::vector<std::filesystem::file_time_type> stamps;
    double nextPoll = 0.0;
    int reloadCount = 0;
    int refusedCount = 0;
    int loadedHook = -1;
    // The player's pose to restore in the fresh level.
    bool keepPlayer = false;
    Vec3 playerPosition{0.0f};
    Quat playerRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Quat viewRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 lookAngles{0.0f};
    bool hasLook = false;
    bool reloading = false;
};
} // namespace ft
