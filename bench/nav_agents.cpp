// 1,000 agents walking between waypoints on the agent workload's level: a 100 m x 100 m floor with
// a 4 x 4 grid of blocks, baked with Recast from the level's static box colliders. Each agent
// patrols the corners of a 10 m square around its start (deterministic placement, seed 1). Prints
// the milliseconds per frame spent moving the agents (the navigation system's after-update step),
// and the whole frame, with avoidance off and on.
//
//   nav_agents [--agents N] [--frames F] [--runs R] [--avoidance off|on|both]
#include "engine/RegisterTypes.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/FrameHooks.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace ft;

// Counts heap allocations, to show the agents' step makes none once running.
#include "bench/CountingAllocator.h"

using bench::allocations;

namespace
{
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// Notes the time around the navigation system's after-update step (it runs at order 100).
struct Stopwatch
{
    Clock::time_point started;
    double lastMs = 0.0;
    long allocationsAtStart = 0;
    long allocationsInside = 0;
};
struct BeforeNav final : SceneSystem
{
    explicit BeforeNav(Scene& s) : SceneSystem(s) {}
    Stopwatch* watch = nullptr;
    // One below the navigation system's 100, as AfterNav is one above it. If that order changes,
    // both numbers must move with it, or the interval no longer encloses the agents' step.
    int Order() const override { return 99; }
    void AfterUpdate(float) override
    {
        watch->allocationsAtStart = allocations;
        watch->started = Clock::now();
    }
};
struct AfterNav final : SceneSystem
{
    explicit AfterNav(Scene& s) : SceneSystem(s) {}
    Stopwatch* watch = nullptr;
    int Order() const override { return 101; }
    void AfterUpdate(float) override
    {
        watch->lastMs = Ms(Clock::now() - watch->started);
        watch->allocationsInside += allocations - watch->allocationsAtStart;
    }
};

/// The workload's 32-bit linear congruential generator.
struct Lcg
{
    uint32_t s;
    double Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus, and dividing by
        // 2^32 gives a value from 0 up to but not including 1. From seed 1 the first state is
        // 1015568748, so Next returns about 0.2365.
        s = 1664525u * s + 1013904223u;
        return static_cast<double>(s) / 4294967296.0;
    }
};

// Tells whether a point keeps clear of the blocks, measured by the larger of its x and z offsets
// from a block's centre. Blocks reach 1 m from their centre, so the limit of 3 leaves 2 m to the
// face. Exactly 3 passes: (-27, -30) is accepted, (-28, -30) is not.
bool Valid(double x, double z)
{
    if (std::fabs(x) > 45.0 || std::fabs(z) > 45.0)
        return false;
    for (double cx : {-30.0, -10.0, 10.0, 30.0})
        for (double cz : {-30.0, -10.0, 10.0, 30.0})
            if (std::max(std::fabs(x - cx), std::fabs(z - cz)) < 3.0)
                return false;
    return true;
}

struct Walker
{
    // Borrowed from the scene's object; nothing here frees it.
    NavAgent* agent = nullptr;
    std::array<Vec3, 4> waypoints;
    // Index, 0 to 3, of the corner the agent is now heading for.
    int k = 0;
};

struct RunResult
{
    std::vector<double> navMs, frameMs;
    // Every exhausted leg is also counted as a switch, so exhausted is never larger than switches.
    long switches = 0, exhausted = 0, failures = 0, allocations = 0;
    double distance = 0.0;
    int rejected = 0, polygons = 0, offMesh = 0;
};

// Takes the vector by value because it sorts it, leaving the caller's frame order intact. The rank
// is rounded to the nearest sample without interpolating: with 1200 samples q = 0.95 gives
// 1139.55, so index 1139, and with two samples the median is the larger one.
double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

double Mean(const std::vector<double>& v)
{
    double s = 0.0;
    for (double x : v)
        s += x;
    return v.empty() ? 0.0 : s / static_cast<double>(v.size());
}

// Builds a fresh engine and restarts the generator at the same seed, so every run with the same
// agent count has identical starting positions and corners, and the passes with avoidance off and
// on can be compared.
RunResult Run(int agents, int frames, bool avoidance)
{
    RunResult out;
    Engine engine;
    engine.headless = true;
    Scene& scene = engine.NewScene("NavAgentsBench");

    // The level: 17 static boxes.
    GameObject& floor = scene.CreateObject("Floor");
    auto& floorBox = floor.AddComponent<BoxCollider>();
    // Half the 1 m thickness below zero puts the top of the floor at y = 0, the height used for
    // agents and waypoints.
    floorBox.center = {0.0f, -0.5f, 0.0f};
    floorBox.size = {100.0f, 1.0f, 100.0f};
    for (float cx : {-30.0f, -10.0f, 10.0f, 30.0f})
        for (float cz : {-30.0f, -10.0f, 10.0f, 30.0f})
        {
            GameObject& block = scene.CreateObject("Block");
            block.transform().SetPosition({cx, 1.5f, cz});
            block.AddComponent<BoxCollider>().size = {2.0f, 3.0f, 2.0f};
        }
    NavMeshSystem& nav = NavMeshSystem::Get(scene);
    // The bake reads the colliders in the scene, so the floor and blocks must exist before it.
    if (!nav.BakeFromScene())
    {
        std::fprintf(stderr, "nav_agents: the bake failed\n");
        std::exit(1);
    }
    out.polygons = nav.lastBake().polygonCount;

    Stopwatch watch;
    // Both pointers must be set before the first Frame call, since the systems use them without a
    // null check.
    scene.System<BeforeNav>().watch = &watch;
    scene.System<AfterNav>().watch = &watch;

    Lcg rng{1u};
    std::vector<Walker> walkers(static_cast<size_t>(agents));
    for (int i = 0; i < agents; ++i)
    {
        double cx = 0.0, cz = 0.0;
        for (;;)
        {
            cx = -40.0 + 80.0 * rng.Next();
            cz = -40.0 + 80.0 * rng.Next();
            // Only the centre and corners are tested, not the sides between them. A centre at
            // (-25, -30) passes, yet its side from (-30, -25) to (-30, -35) runs through a block,
            // so the agent has to path round it.
            if (Valid(cx, cz) && Valid(cx + 5, cz + 5) && Valid(cx - 5, cz + 5) && Valid(cx - 5, cz - 5) &&
                Valid(cx + 5, cz - 5))
                break;
            ++out.rejected;
        }
        Walker& w = walkers[static_cast<size_t>(i)];
        const auto x = static_cast<float>(cx), z = static_cast<float>(cz);
        // Neighbouring entries share a side of the square, so stepping the index by one gives a 10
        // m leg and never a diagonal.
        w.waypoints = {Vec3(x + 5, 0, z + 5), Vec3(x - 5, 0, z + 5), Vec3(x - 5, 0, z - 5), Vec3(x + 5, 0, z - 5)};
        // Next stays below 1, so the result is 0 to 3. This draw follows the accepted centre;
        // adding or reordering draws would shift the placement of all later agents.
        w.k = static_cast<int>(std::floor(4.0 * rng.Next()));
        GameObject& o = scene.CreateObject("Agent");
        o.transform().SetPosition({x, 0.0f, z});
        o.transform().SetForward(w.waypoints[static_cast<size_t>(w.k)] - Vec3(x, 0, z));
        NavAgent& a = o.AddComponent<NavAgent>();
        a.speed = 2.0f;
        a.avoidance = avoidance;
        w.agent = &a;
        a.SetDestination(w.waypoints[static_cast<size_t>(w.k)]);
    }
    nav.FlushPathRequests(); // the first paths are set-up work

    const double dt = 1.0 / 60.0;
    std::vector<Vec3> last(walkers.size());
    for (size_t i = 0; i < walkers.size(); ++i)
        last[i] = walkers[i].agent->transform().position();
    out.navMs.reserve(static_cast<size_t>(frames));
    out.frameMs.reserve(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f)
    {
        const Clock::time_point start = Clock::now();
        for (Walker& w : walkers)
        {
            const Vec3 p = w.agent->transform().position();
            const Vec3 to = w.waypoints[static_cast<size_t>(w.k)] - p;
            // Within half a metre, compared as a square and ignoring height.
            const bool arrived = to.x * to.x + to.z * to.z < 0.25f;
            // An agent whose path ended short of its corner is sent on to the next one, so it
            // doesn't stand idle. One still waiting for a path is left alone.
            if (arrived || (!w.agent->hasPath() && !w.agent->pathPending()))
            {
                if (!arrived)
                    ++out.exhausted;
                ++out.switches;
                w.k = (w.k + 1) % 4;
                if (!w.agent->SetDestination(w.waypoints[static_cast<size_t>(w.k)]))
                    ++out.failures;
            }
        }
        engine.Frame(dt);
        // Includes the waypoint checks above as well as the engine's frame, but not the distance
        // sums below.
        out.frameMs.push_back(Ms(Clock::now() - start));
        out.navMs.push_back(watch.lastMs);
        for (size_t i = 0; i < walkers.size(); ++i)
        {
            const Vec3 p = walkers[i].agent->transform().position();
            // Summed frame by frame, so detours count in full, unlike the straight line between
            // corners.
            out.distance += static_cast<double>(math::Distance(p, last[i]));
            last[i] = p;
        }
    }
    for (const Walker& w : walkers)
        out.offMesh += w.agent->isOnNavMesh() ? 0 : 1;
    out.allocations = watch.allocationsInside;
    return out;
}

int IntOption(int argc, char** argv, const char* name, int fallback)
{
    // The first match wins, and a name given as the last argument has no value and is ignored.
    // Zero, negative or non-numeric values become 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}
} // namespace

int main(int argc, char** argv)
{
    const int agents = IntOption(argc, argv, "--agents", 1000);
    const int frames = IntOption(argc, argv, "--frames", 1200);
    const int runs = IntOption(argc, argv, "--runs", 3);
    std::string which = "both";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--avoidance") == 0)
            which = argv[i + 1];
    RegisterEngineTypes(TypeRegistry::Global());
    Log::SetConsole(false);
    std::printf("nav_agents: %d agents, %d frames of 1/60 s, median of %d runs\n", agents, frames, runs);
    for (bool avoidance : {false, true})
    {
        if (which != "both" && which != (avoidance ? "on" : "off"))
            continue;
        std::vector<double> medians, p95s, means, frameMedians;
        RunResult r;
        for (int run = 0; run < runs; ++run)
        {
            r = Run(agents, frames, avoidance);
            medians.push_back(Percentile(r.navMs, 0.5));
            p95s.push_back(Percentile(r.navMs, 0.95));
            means.push_back(Mean(r.navMs));
            frameMedians.push_back(Percentile(r.frameMs, 0.5));
        }
        std::printf("avoidance %-3s: agents %.3f ms/frame median, %.3f p95, %.3f mean; whole frame %.3f ms median\n",
                    avoidance ? "on" : "off", Percentile(medians, 0.5), Percentile(p95s, 0.5), Percentile(means, 0.5),
                    Percentile(frameMedians, 0.5));
        // These counts come from the last run only, while the times above are medians over the
        // runs' own figures.
        std::printf("  level %d polygons, %d rejected centres; waypoint switches %ld (exhausted %ld), "
                    "refused destinations %ld, walked %.1f m, off the mesh at the end %d, "
                    "heap allocations in the agents' steps %ld\n",
                    r.polygons, r.rejected, r.switches, r.exhausted, r.failures, r.distance, r.offMesh,
                    r.allocations);
    }
    return 0;
}
