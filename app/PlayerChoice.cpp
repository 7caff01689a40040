/*
 * Changes a parsed level in memory so that the motor player stands where the file places the
 * rigid-body one; the file on disk is left alone. LoadWithMotorPlayer gives Build to
 * LevelLoader::Load as its building step, and Build parses the text, runs SwapToMotorPlayer and
 * builds from the changed JSON. If that fails, the file as written is built as well, to find out
 * which of the two is at fault.
 */
#include "app/PlayerChoice.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/level/JsonText.h"
#include "engine/level/LevelLoader.h"
#include "engine/scene/Scene.h"

namespace ft::PlayerChoice
{
namespace
{
using json = nlohmann::json;

// The settings of the rigid-body controller mean nothing to the motor player.
constexpr const char* rigidBodyOnlyTypes[] = {"Velmor", "RigidBody"};

// An entry without a text "type" is not matched, so it is kept.
bool RigidBodyOnly(const json& entry)
{
    if (!entry.is_object())
        return false;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string())
        return false;
    for (const char* t : rigidBodyOnlyTypes)
        if (*type == t)
            return true;
    return false;
}

int SwapObjects(json& objects)
{
    if (!objects.is_array())
        return 0;
    int swapped = 0;
    for (json& o : objects)
    {
        if (!o.is_object())
            continue;
        // Compares the exact text: the same template under another spelling of its path is not
        // swapped.
        if (auto t = o.find("template"); t != o.end() && *t == rigidBodyTemplate)
        {
            *t = motorTemplate;
            if (auto overrides = o.find("override"); overrides != o.end() && overrides->is_array())
            {
                // Kept entries are moved to a new array in their old order, which avoids erasing
                // from the array during the loop.
                json kept = json::array();
                for (json& entry : *overrides)
                    if (!RigidBodyOnly(entry))
                        kept.push_back(std::move(entry));
                *overrides = std::move(kept);
            }
            ++swapped;
        }
        // Runs for swapped and unswapped objects alike, so a player nested at any depth is found
        // and counted.
        if (auto children = o.find("children"); children != o.end())
            swapped += SwapObjects(*children);
    }
    return swapped;
}

// The level as the motor player plays it; null (with problems) when the file cannot be built.
std::unique_ptr<Scene> Build(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems)
{
    const std::string onDisk = LevelLoader::Locate(file);
    std::string text, error;
    json level;
    std::vector<LoadProblem> unreadable;
    // `unreadable` is dropped here because the plain build reports the same trouble itself.
    if (onDisk.empty() || !ReadTextFile(onDisk, text, error) || !ParseJsonText(text, file, level, unreadable))
        return LevelLoader::Build(engine, file, problems); // says what is wrong with the file itself
    const int swapped = SwapToMotorPlayer(level);
    if (swapped == 0)
        Log::Warning("--player motor: " + file + " places no " + rigidBodyTemplate + "; playing it as it is");
    std::vector<LoadProblem> found;
    // dump() writes the text anew, so its layout can differ from the file's; problems are held in
    // `found` until it is clear which set to report.
    std::unique_ptr<Scene> scene = LevelLoader::BuildFromText(engine, level.dump(), file, found);
    if (scene)
        return scene;
    // Report the places in the file as written when the file itself is at fault.
    std::vector<LoadProblem> asWritten;
    // If the file builds as written, the fault came with the swap, and the problems already in
    // `found` are the ones to report.
    if (!LevelLoader::Build(engine, file, asWritten))
        found = std::move(asWritten);
    problems.insert(problems.end(), found.begin(), found.end());
    return nullptr;
}
} // namespace

int SwapToMotorPlayer(json& level)
{
    if (!level.is_object())
        return 0;
    auto objects = level.find("objects");
    // A level with no "objects" simply counts as zero swaps.
    return objects == level.end() ? 0 : SwapObjects(*objects);
}

bool LoadWithMotorPlayer(Engine& engine, const std::string& file, std::vector<LoadProblem>& problems)
{
    return LevelLoader::Load(engine, file, problems, &Build);
}
} // namespace ft::PlayerChoice
