// How fast the demo level runs headless with the autopilot playing it: game seconds simulated per
// wall-clock second, and the process's peak memory.
//   build/bench/demo_speed [game seconds, default 120] [seed, default 1]
#include "app/Autopilot.h"
#include "app/RegisterAll.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Screen.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <vector>

int main(int argc, char** argv)
{
    using namespace ft;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    RegisterAllTypes();
    Random::InitState(seed);
    Engine engine;
    engine.headless = true;
    Screen::SetSize(1280, 720);
    std::vector<LoadProblem> problems;
    if (!LevelLoader::Load(engine, "levels/demo.json", problems))
    {
        for (const LoadProblem& p : problems)
            std::fprintf(stderr, "%s\n", p.ToString().c_str());
        return 1;
    }
    engine.Service<Autopilot>().Start(Autopilot::Mode::Win);
    const auto start = std::chrono::steady_clock::now();
    engine.RunHeadless(seconds);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double played = engine.time.unscaledTime;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("demo_speed: %.1f game s in %.2f wall s: %.1fx real time; peak memory %.1f MB%s\n", played, wall,
                played / wall, usage.ru_maxrss / 1024.0, engine.QuitRequested() ? " (won and quit early)" : "");
    return 0;
}
