#pragma once
// Builds scenes from level files (levels/*.json) and the templates they instance. The format is
// described in levels/README.md. Level files are outside input: every problem is collected as a
// LoadProblem (file, JSON pointer, what was expected) and a level with any problem is not loaded.
#include "engine/reflect/FieldCodec.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
class Engine;
class Scene;
struct LevelSettings;

class LevelLoader
{
public:
    /// The level format this game reads and writes ("format": 1).
    static constexpr int formatVersion = 1;

    /// Builds the level in `file` (a path as given on the command line: relative to the working
    /// folder, the game root or levels/). Returns the finished scene, its creation steps done, and
    /// sets the engine's fixed step from the level; returns null with `problems` filled otherwise.
    static std::unique_ptr<Scene> Build(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems);
    /// The same from text already in memory; `fileName` names it in problems and in the scene.
    static std::unique_ptr<Scene> BuildFromText(Engine& engine, std::string_view text, const std::string& fileName,
                                                std::vector<LoadProblem>& problems);

    /// Builds the level, makes it the engine's active scene and sets the engine's scene factory so
    /// that a reload builds a fresh copy from the file. False (nothing changed) with problems.
    static bool Load(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems);
    /// The same with another way of building the file (a level changed on the way in); reloads
    /// build with it too.
    using Builder = std::function<std::unique_ptr<Scene>(Engine&, const std::string&, std::vector<LoadProblem>&)>;
    static bool Load(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems, Builder build);

    /// A check of a built scene (before its creation steps) that needs more of the engine than the
    /// loader knows, such as whether the navigation mesh can be baked. It reports through `context`
    /// (file and pointer as usual); a level with any problem is not loaded. Set once per name.
    using SceneCheck = std::function<void(Scene& scene, const LevelSettings& settings, LoadContext& context)>;
    static void SetSceneCheck(const std::string& name, SceneCheck check);

    /// Where `file` is on disk ("" when it is nowhere): as given, then under the game root, then
    /// under levels/.
    static std::string Locate(const std::string& file);
};
} // namespace ft
