// Feeds arbitrary bytes to the level loader as a level file. It must report problems, never crash,
// leak or touch memory it does not own. The game's whole registry is known, so the fields of every
// real component (states, triggers, the mission, the player) are read, saved and read again.
#include "app/RegisterAll.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/LevelSaver.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ft::Log::SetConsole(false);
    ft::RegisterAllTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ft::Engine engine;
    std::vector<ft::LoadProblem> problems;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<ft::Scene> scene = ft::LevelLoader::BuildFromText(engine, text, "fuzz.json", problems);
    if (scene)
    {
        // Whatever loads must also save and load again.
        std::vector<ft::LoadProblem> saveProblems;
        std::string saved = ft::LevelSaver::Save(*scene, saveProblems).dump();
        std::vector<ft::LoadProblem> again;
        std::unique_ptr<ft::Scene> copy = ft::LevelLoader::BuildFromText(engine, saved, "saved.json", again);
        if (!copy && saveProblems.empty())
            __builtin_trap(); // a clean save that does not load back is a saver or loader bug
        engine.SetScene(std::move(scene));
        engine.Frame(1.0 / 60.0);
    }
    return 0;
}
