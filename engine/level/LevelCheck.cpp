/*
 * Builds the level in a temporary headless engine and turns the collected problems into log lines
 * and an exit code. The scene is destroyed before its engine, and the problem list outlives both.
 */
#include "engine/level/LevelCheck.h"

#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/level/LevelLoader.h"

namespace ft
{
int RunLevelCheck(const std::string& file)
{
    std::vector<LoadProblem> problems;
    {
        Engine scratch;
        scratch.headless = true;
        std::unique_ptr<Scene> scene = LevelLoader::Build(scratch, file, problems);
    }
    for (const LoadProblem& p : problems)
        Log::Error(p.ToString());
    if (!problems.empty())
    {
        Log::Info(file + ": " + std::to_string(problems.size()) + (problems.size() == 1 ? " problem" : " problems"));
        return 1;
    }
    Log::Info(file + ": no problems");
    return 0;
}
} // namespace ft
