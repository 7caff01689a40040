// Soak: the demo played by the losing autopilot for hours of game time, reloading after every game
// over. Memory is sampled at the same point of each mission (the first frame of each fresh level),
// so growth across reloads shows as a number.
//   build/bench/soak [game hours, default 1] [seed, default 1]
#include "app/Autopilot.h"
#include "app/RegisterAll.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gui/Gui.h"
#include "engine/level/LevelLoader.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
/// Resident memory now, MB (from /proc/self/statm).
double ResidentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
} // namespace

int main(int argc, char** argv)
{
    using namespace ft;
    const double hours = argc > 1 ? std::atof(argv[1]) : 1.0;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    Log::SetConsole(false);
    RegisterAllTypes();
    Random::InitState(seed);
    Engine engine;
    engine.headless = true;
    Screen::SetSize(1280, 720);
    AudioDevice::Get(engine);
    Gui::Get(engine);
    std::vector<LoadProblem> problems;
    if (!LevelLoader::Load(engine, "levels/demo.json", problems))
    {
        for (const LoadProblem& p : problems)
            std::fprintf(stderr, "%s\n", p.ToString().c_str());
        return 1;
    }
    long reloads = -1; // the first load is no reload
    double first = 0.0, last = 0.0, most = 0.0;
    bool sampleNext = true;
    engine.onSceneLoaded.Add([&](Scene&) { sampleNext = true; });
    engine.Service<Autopilot>().Start(Autopilot::Mode::Lose);
    const long frames = static_cast<long>(hours * 3600.0 * 60.0);
    const auto start = std::chrono::steady_clock::now();
    for (long f = 0; f < frames && !engine.QuitRequested(); ++f)
    {
        engine.Frame(1.0 / 60.0);
        if (!sampleNext)
            continue;
        // The first frame of each mission: the same point every time.
        sampleNext = false;
        ++reloads;
        last = ResidentMb();
        if (reloads == 0)
            first = last;
        most = std::max(most, last);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("soak game_h=%.2f reloads=%ld rss_first_mb=%.1f rss_last_mb=%.1f rss_max_mb=%.1f wall_s=%.0f\n",
                engine.time.unscaledTime / 3600.0, reloads, first, last, most, wall);
    return 0;
}
