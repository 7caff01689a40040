// How fast the demo level runs headless with the autopilot playing it: game seconds simulated per
// wall-clock second, the slowest frame, the start-up time and the process's peak memory; then the
// same run again with the frame profile on, printing where a steady frame goes, system by system.
//   build/bench/demo_speed [game seconds, default 120] [seed, default 1]
// The first run is never profiled, so its figures carry none of the profile's cost.
#include "app/Autopilot.h"
#include "app/FrameProfileSystems.h"
#include "app/RegisterAll.h"
#include "engine/app/Engine.h"
#include "engine/app/FrameProfile.h"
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
#include <memory>
#include <numeric>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The engine as the headless game sets it up, with the demo loaded and the autopilot playing.
std::unique_ptr<ft::Engine> StartDemo(unsigned long long seed)
{
    using namespace ft;
    Random::InitState(seed);
    auto engine = std::make_unique<Engine>();
    engine->headless = true;
    AudioDevice::Get(*engine);
    Gui::Get(*engine);
    std::vector<LoadProblem> problems;
    if (!LevelLoader::Load(*engine, "levels/demo.json", problems))
    {
        for (const LoadProblem& p : problems)
            std::fprintf(stderr, "%s\n", p.ToString().c_str());
        return nullptr;
    }
    engine->Service<Autopilot>().Start(Autopilot::Mode::Win);
    return engine;
}
} // namespace

int main(int argc, char** argv)
{
    using namespace ft;
    const auto launched = Clock::now();
    const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;
    const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    const double frameDt = 1.0 / 60.0;
    RegisterAllTypes();
    Screen::SetSize(1280, 720);
    std::unique_ptr<Engine> engine = StartDemo(seed);
    if (!engine)
        return 1;
    const double startupMs = Ms(Clock::now() - launched);

    // The measured run: every frame timed on its own, nothing else.
    double slowest = 0.0, elapsed = 0.0;
    long slowestFrame = 0, frames = 0;
    const auto start = Clock::now();
    while (elapsed + 1e-9 < seconds && !engine->QuitRequested())
    {
        const auto before = Clock::now();
        engine->Frame(frameDt);
        const double ms = Ms(Clock::now() - before);
        ++frames;
        if (ms > slowest)
        {
            slowest = ms;
            slowestFrame = frames;
        }
        elapsed += frameDt;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double played = engine->time.unscaledTime;
    const bool won = engine->QuitRequested();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    engine.reset();

    // The profiled run: the same seed and autopilot, so the same frames; the first second (starts,
    // first paths) is left out, so the split is of steady frames.
    engine = StartDemo(seed);
    if (!engine)
        return 1;
    FrameProfile profile;
    UseGameSystems(profile);
    engine->profile = &profile;
    for (long f = 0; f < frames && !engine->QuitRequested(); ++f)
    {
        if (f == 60)
            profile.Reset();
        engine->Frame(frameDt);
    }
    engine->profile = nullptr;
    const std::vector<double>& spent = profile.seconds();
    const double total = std::accumulate(spent.begin(), spent.end(), 0.0);
    std::vector<size_t> order(spent.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return spent[a] > spent[b]; });
    for (size_t i : order)
        std::printf("system name=%s ms_per_frame=%.4f share=%.1f%%\n", profile.systemNames()[i].c_str(),
                    spent[i] * 1000.0 / static_cast<double>(std::max(1L, profile.frames())),
                    total > 0.0 ? 100.0 * spent[i] / total : 0.0);
    std::printf("demo_speed game_s=%.1f wall_s=%.2f realtime=%.1fx frames=%ld ms_per_frame=%.4f max_frame_ms=%.3f "
                "max_frame=%ld startup_ms=%.0f peak_mb=%.1f%s\n",
                played, wall, played / wall, frames, wall * 1000.0 / static_cast<double>(std::max(1L, frames)),
                slowest, slowestFrame, startupMs, peakMb, won ? " (won and quit early)" : "");
    return 0;
}
