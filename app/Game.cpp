#include "app/Game.h"

#include "app/RegisterAll.h"
#include "engine/app/Engine.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"

namespace ft
{
int RunGame(const Options& options)
{
    RegisterAllTypes();
    Random::InitState(options.seed);
    Engine engine;
    engine.headless = true;
    engine.NewScene("Empty");
    if (!options.headless)
        Log::Warning("No window driver in this build yet; running headless");
    engine.RunHeadless(options.secondsGiven ? options.seconds : 10.0);
    return engine.ExitCode();
}
} // namespace ft
