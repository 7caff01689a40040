// The agent workload: N enemies patrolling 10 m squares on a 100 m x 100 m floor with 16 blocks,
// seeing the player (a ray from the eye), seeking it and catching it; 1,200 frames of 1/60 s,
// headless. Two forms:
//   framework  every agent is a real enemy built from levels/bench/agent.json (Novras, PatrolState,
//              SeekState, LineOfSightTrigger, seek-to-patrol triggers, NavAgent); a catch hands
//              over to a second patrol on the same route whose timer trigger returns to the first
//              after 3 s: the workload's catch cool-down, said in level data (no sight lines are
//              cast during it); the states turn the body at the rate that brings its forward
//              onto the walking direction in one frame (the controller turns by speed x sin of the
//              angle left x rate: 180 / (pi x speed x dt) degrees/s, 1719 at 2 m/s, 859 at 4 m/s),
//              so sight is tested along the way the agent walks, as the workload does
//   direct     the workload's own loop written straight on the engine's navigation and physics
//
//   agents [--n N] [--form framework|direct] [--frames F] [--check]
// --check runs both forms and fails unless their work counters agree (rays, catches, visible,
// waypoint switches and distance within 5 %).
// Prints the per-frame figures, the work counters and one summary line per form and N. Under
// valgrind --tool=callgrind --instr-atstart=no only the steady frames (60 on) are measured. On a
// shared machine, compare runs pinned to one core (taskset -c N) and taken side by side: cores and
// quiet spells differ by more than most changes do.
#include "ai/core/Novras.h"
#include "ai/core/PatrolState.h"
#include "ai/core/SeekState.h"
#include "app/RegisterAll.h"
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/level/LevelLoader.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#endif

using namespace ft;

#include "bench/CountingAllocator.h"

using bench::allocations;

namespace
{
using Clock = std::chrono::steady_clock;
constexpr double dt = 1.0 / 60.0;
constexpr float patrolSpeed = 2.0f, seekSpeed = 4.0f, waypointRadius = 0.5f, sightRange = 20.0f, eyeHeight = 1.5f,
                catchRadius = 1.5f;
constexpr int repathFrames = 30, loseSightFrames = 180, catchCooldownFrames = 180;

struct Counters
{
    long rays = 0, visible = 0, patrolToSeek = 0, seekToPatrolCatch = 0, seekToPatrolLost = 0, catches = 0,
         waypointSwitches = 0, waypointExhausted = 0, pathQueries = 0, pathFailures = 0, seekingAtEnd = 0;
    double distance = 0.0;
};

// The workload's own random source and placement (seed 1), independent of the game's.
struct Lcg
{
    uint32_t s;
    double Next()
    {
        s = 1664525u * s + 1013904223u;
        return s / 4294967296.0;
    }
};

bool Valid(double x, double z)
{
    if (std::fabs(x) > 45 || std::fabs(z) > 45)
        return false;
    for (int cx : {-30, -10, 10, 30})
        for (int cz : {-30, -10, 10, 30})
            if (std::max(std::fabs(x - cx), std::fabs(z - cz)) < 3)
                return false;
    return true;
}

struct Placement
{
    Vec3 centre;
    Vec3 waypoints[4];
    int first;
};

std::vector<Placement> Place(int n, long& rejected)
{
    Lcg rng{1};
    std::vector<Placement> out;
    rejected = 0;
    for (int i = 0; i < n; ++i)
    {
        double cx, cz;
        for (;;)
        {
            cx = -40 + 80 * rng.Next();
            cz = -40 + 80 * rng.Next();
            if (Valid(cx, cz) && Valid(cx + 5, cz + 5) && Valid(cx - 5, cz + 5) && Valid(cx - 5, cz - 5) &&
                Valid(cx + 5, cz - 5))
                break;
            ++rejected;
        }
        Placement p;
        p.centre = Vec3(static_cast<float>(cx), 0, static_cast<float>(cz));
        const float d[4][2] = {{5, 5}, {-5, 5}, {-5, -5}, {5, -5}};
        for (int k = 0; k < 4; ++k)
            p.waypoints[k] = p.centre + Vec3(d[k][0], 0, d[k][1]);
        p.first = static_cast<int>(std::floor(4 * rng.Next()));
        out.push_back(p);
    }
    return out;
}

Vec3 PlayerAt(long f)
{
    double theta = (3.0 / 25.0) * static_cast<double>(f) * dt;
    return Vec3(static_cast<float>(25 * std::cos(theta)), 0, static_cast<float>(25 * std::sin(theta)));
}

// The floor and the 16 blocks as static box colliders.
void BuildLevel(Scene& scene)
{
    auto box = [&](const char* name, Vec3 centre, Vec3 size) {
        GameObject& o = scene.CreateObject(name);
        o.transform().SetPosition(centre);
        o.AddComponent<BoxCollider>().size = size;
    };
    box("Floor", {0, -0.5f, 0}, {100, 1, 100});
    for (int cx : {-30, -10, 10, 30})
        for (int cz : {-30, -10, 10, 30})
            box("Block", {static_cast<float>(cx), 1.5f, static_cast<float>(cz)}, {2, 3, 2});
}

/// Set-up of the last run: building the level and the agents, baking, the first paths.
double setupMs = 0.0;

struct FrameStats
{
    std::vector<double> ms;
    long allocationsSteady = 0;
    double Median() const { return Percentile(0.5); }
    double Percentile(double q) const
    {
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        if (s.empty())
            return 0;
        size_t i = static_cast<size_t>(std::min<double>(static_cast<double>(s.size() - 1), q * static_cast<double>(s.size())));
        return s[i];
    }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Runs and times `frames` whole frames; `afterEach` runs outside the timed part.
template <typename Fn> FrameStats TimeFrames(Engine& engine, long frames, Fn afterEach)
{
    FrameStats stats;
    stats.ms.reserve(static_cast<size_t>(frames)); // growing it would count as the frame's allocation
    for (long f = 0; f < frames; ++f)
    {
        long before = allocations;
        auto t0 = Clock::now();
        engine.Frame(dt);
        stats.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (f >= 60)
            stats.allocationsSteady += allocations - before;
        // Under callgrind with --instr-atstart=no, only the steady frames are measured.
        if (f == 59)
            CALLGRIND_START_INSTRUMENTATION;
        afterEach();
    }
    return stats;
}

double PeakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss);
}
double PeakMb() { return PeakKb() / 1024.0; }

/// This program, to run one form at one N in a process of its own: the peak resident set only grows.
std::string self = "/proc/self/exe";

/// Runs this program with `args` and returns what it printed.
std::string RunSelf(const std::string& args)
{
    std::string out;
    if (FILE* p = popen((self + " " + args).c_str(), "r"))
    {
        char buf[4096];
        size_t got;
        while ((got = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, got);
        pclose(p);
    }
    return out;
}

/// The number after `key` in `text`, or -1.
double Field(const std::string& text, const std::string& key)
{
    size_t at = text.rfind(" " + key);
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size() + 1);
}

/// Peak resident set of the same form with no agents (the shared level, the engine), KB.
double baselineKb = -1.0;

// --- direct form ---------------------------------------------------------------------------

struct DirectAgent
{
    Vec3 p, fwd;
    bool seeking = false;
    int k = 0;
    NavPath path;
    size_t i = 1;
    long lastSeen = -1000000, lastPath = -1000000, cooldownUntil = -1;
    Placement place;
    Transform* tf = nullptr;
};

struct DirectWorld
{
    Scene* scene;
    NavMeshSystem* nav;
    PhysicsWorld* physics;
    std::vector<DirectAgent> agents;
    Counters c;
    Vec3 player;

    void Repath(DirectAgent& a, const Vec3& target, long f, bool count)
    {
        if (count)
            ++c.pathQueries;
        a.lastPath = f;
        a.i = 1;
        if (!nav->CalculatePath(a.p, target, a.path) || a.path.status == NavPath::Invalid)
        {
            a.path.corners.clear();
            if (count)
                ++c.pathFailures;
        }
    }

    void Update(long f)
    {
        player = PlayerAt(f);
        for (DirectAgent& a : agents)
        {
            bool sees = false;
            Vec3 d = player - a.p;
            d.y = 0;
            float d2 = glm::dot(d, d);
            if (d2 < sightRange * sightRange && glm::dot(a.fwd, d) > 0)
            {
                ++c.rays;
                if (!physics->Linecast({a.p.x, eyeHeight, a.p.z}, {player.x, eyeHeight, player.z}))
                {
                    ++c.visible;
                    sees = true;
                }
            }
            if (!a.seeking)
            {
                if (sees && f >= a.cooldownUntil)
                {
                    a.seeking = true;
                    ++c.patrolToSeek;
                    a.lastSeen = f;
                    Repath(a, player, f, true);
                }
            }
            else
            {
                if (sees)
                    a.lastSeen = f;
                if (d2 < catchRadius * catchRadius)
                {
                    ++c.catches;
                    ++c.seekToPatrolCatch;
                    a.seeking = false;
                    a.cooldownUntil = f + catchCooldownFrames;
                    Repath(a, a.place.waypoints[a.k], f, true);
                }
                else if (f - a.lastSeen >= loseSightFrames)
                {
                    ++c.seekToPatrolLost;
                    a.seeking = false;
                    Repath(a, a.place.waypoints[a.k], f, true);
                }
                else if (f - a.lastPath >= repathFrames)
                    Repath(a, player, f, true);
            }
            float step = (a.seeking ? seekSpeed : patrolSpeed) * static_cast<float>(dt);
            bool moved = false;
            while (step > 0 && a.i < a.path.corners.size())
            {
                Vec3 to = a.path.corners[a.i];
                to.y = 0;
                Vec3 delta = to - a.p;
                float dist = std::sqrt(glm::dot(delta, delta));
                moved = true;
                if (dist <= step)
                {
                    if (dist > 1e-6f)
                        a.fwd = delta / dist;
                    a.p = to;
                    step -= dist;
                    c.distance += dist;
                    ++a.i;
                }
                else
                {
                    a.fwd = delta / dist;
                    a.p += a.fwd * step;
                    c.distance += step;
                    step = 0;
                }
            }
            if (moved)
                a.tf->SetPositionAndRotation(a.p, math::LookRotation(a.fwd));
            if (!a.seeking)
            {
                Vec3 w = a.place.waypoints[a.k] - a.p;
                w.y = 0;
                bool arrived = glm::dot(w, w) < waypointRadius * waypointRadius;
                if (arrived || a.i >= a.path.corners.size())
                {
                    if (!arrived)
                        ++c.waypointExhausted;
                    ++c.waypointSwitches;
                    a.k = (a.k + 1) % 4;
                    Repath(a, a.place.waypoints[a.k], f, true);
                }
            }
        }
    }
};

// Runs the agents' update as the scene's first frame update, then the engine does the rest.
struct DirectDriver : Component
{
    DirectWorld* world = nullptr;
    long frame = 0;
    double lastMs = 0;
    void OnUpdate(float) override
    {
        auto t0 = Clock::now();
        world->Update(frame++);
        lastMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
};

void Report(const char* form, int n, const FrameStats& s, const Counters& c, long frames, long extraCounters = -1)
{
    std::printf("form=%s n=%d frames=%ld\n", form, n, frames);
    // The 10th percentile is the steadiest figure on a shared machine: compare changes by it.
    std::printf("  per frame: p10 %.3f ms, median %.3f ms, p95 %.3f ms, max %.3f ms; allocations in steady "
                "state: %ld\n",
                s.Percentile(0.10), s.Median(), s.Percentile(0.95), s.Max(), s.allocationsSteady);
    long switches = c.patrolToSeek + c.seekToPatrolCatch + c.seekToPatrolLost;
    std::printf("  rays=%ld visible=%ld switch_patrol_to_seek=%ld switch_seek_to_patrol_catch=%ld "
                "switch_seek_to_patrol_lost=%ld state_switches=%ld catches=%ld waypoint_switches=%ld "
                "waypoint_exhausted=%ld path_queries=%ld path_failures=%ld distance_m=%.1f seeking_at_end=%ld\n",
                c.rays, c.visible, c.patrolToSeek, c.seekToPatrolCatch, c.seekToPatrolLost, switches, c.catches,
                c.waypointSwitches, c.waypointExhausted, c.pathQueries, c.pathFailures, c.distance, c.seekingAtEnd);
    (void)extraCounters;
    const double kbPerAgent = n > 0 && baselineKb >= 0 ? (PeakKb() - baselineKb) / n : 0.0;
    std::printf("agents form=%s n=%d setup_ms=%.1f median_ms=%.3f us_per_agent=%.3f p95_ms=%.3f max_ms=%.3f "
                "peak_mb=%.1f kb_per_agent=%.2f allocs_per_frame=%.2f "
                "rays=%ld catches=%ld path_failures=%ld waypoint_exhausted=%ld\n",
                form, n, setupMs, s.Median(), n > 0 ? 1000.0 * s.Median() / n : 0.0, s.Percentile(0.95), s.Max(),
                PeakMb(), kbPerAgent,
                frames > 0 ? static_cast<double>(s.allocationsSteady) / static_cast<double>(frames) : 0.0, c.rays,
                c.catches, c.pathFailures, c.waypointExhausted);
    std::fflush(stdout);
}

Counters RunDirect(int n, long frames)
{
    const auto setupStart = Clock::now();
    Engine engine;
    engine.time.fixedDeltaTime = static_cast<float>(dt);
    Scene& scene = engine.NewScene("Agents");
    BuildLevel(scene);
    DirectWorld w;
    w.scene = &scene;
    w.nav = &NavMeshSystem::Get(scene);
    w.physics = &scene.System<PhysicsWorld>();
    if (!w.nav->BakeFromScene())
    {
        std::printf("agents: navigation bake failed\n");
        std::exit(1);
    }
    long rejected = 0;
    std::vector<Placement> places = Place(n, rejected);
    w.agents.resize(places.size());
    for (size_t i = 0; i < places.size(); ++i)
    {
        DirectAgent& a = w.agents[i];
        a.place = places[i];
        a.p = places[i].centre;
        a.k = places[i].first;
        a.fwd = math::Normalized(a.place.waypoints[a.k] - a.p);
        a.tf = &scene.CreateObject("Agent").transform();
        a.tf->SetPositionAndRotation(a.p, math::LookRotation(a.fwd));
        a.path.corners.reserve(64);
        w.Repath(a, a.place.waypoints[a.k], 0, false);
    }
    GameObject& driverObject = scene.CreateObject("Driver");
    auto& driver = driverObject.AddComponent<DirectDriver>();
    driver.world = &w;
    std::printf("placement: %ld rejected centres\n", rejected);
    setupMs = std::chrono::duration<double, std::milli>(Clock::now() - setupStart).count();
    FrameStats stats = TimeFrames(engine, frames, [] {});
    for (const DirectAgent& a : w.agents)
        w.c.seekingAtEnd += a.seeking ? 1 : 0;
    Report("direct", n, stats, w.c, frames);
    return w.c;
}
// --- framework form ------------------------------------------------------------------------

// The level as text: the workload's floor and blocks, the player, one route of four waypoints
// per agent, and the agents placed from the template with their own route.
std::string FrameworkLevel(const std::vector<Placement>& places)
{
    std::string j = "{\"format\":1,\"settings\":{\"fixedStep\":0.016666668,\"navigation\":{\"agentRadius\":0.5,"
                    "\"agentHeight\":2,\"maxClimb\":0.9,\"maxSlope\":45,\"cellSize\":0.2,\"cellHeight\":0.2}},"
                    "\"objects\":[";
    auto num = [](float v) { return std::to_string(v); };
    auto vec = [&](const Vec3& v) { return "[" + num(v.x) + "," + num(v.y) + "," + num(v.z) + "]"; };
    j += "{\"name\":\"Floor\",\"position\":[0,-0.5,0],\"components\":[{\"type\":\"BoxCollider\",\"size\":[100,1,100]}]}";
    for (int cx : {-30, -10, 10, 30})
        for (int cz : {-30, -10, 10, 30})
            j += ",{\"name\":\"Block\",\"position\":[" + std::to_string(cx) + ",1.5," + std::to_string(cz) +
                 "],\"components\":[{\"type\":\"BoxCollider\",\"size\":[2,3,2]}]}";
    // The agents aim their sight lines at the player's feet, on the floor: a ball round the feet
    // ends the line on the player and not on the floor under it (the game's player has its own
    // body for that). Nothing collides with it; only sight lines meet it.
    j += ",{\"name\":\"Player\",\"tag\":\"Player\",\"position\":[25,0,0],\"components\":[{\"type\":"
         "\"SphereCollider\",\"radius\":0.5}]}";
    // Each route is a root object of its own: a reference finds a root by name at once, while it
    // looks through a parent's children one by one.
    for (size_t i = 0; i < places.size(); ++i)
    {
        j += ",{\"name\":\"R" + std::to_string(i) + "\",\"children\":[";
        for (int k = 0; k < 4; ++k)
            j += std::string(k ? "," : "") + "{\"name\":\"W" + std::to_string(k) + "\",\"position\":" +
                 vec(places[i].waypoints[k]) + "}";
        j += "]}";
    }
    for (size_t i = 0; i < places.size(); ++i)
    {
        const Placement& p = places[i];
        Vec3 f = math::Normalized(p.waypoints[p.first] - p.centre);
        float yaw = std::atan2(f.x, f.z) * math::rad2Deg;
        std::string route = "/R" + std::to_string(i) + "/W";
        // The route starts at the agent's first waypoint, as the workload does.
        std::string points;
        for (int k = 0; k < 4; ++k)
            points += std::string(k ? "," : "") + "{\"ref\":\"" + route + std::to_string((p.first + k) % 4) + "\"}";
        j += ",{\"template\":\"bench/agent.json\",\"name\":\"A" + std::to_string(i) + "\",\"position\":" +
             vec(p.centre) + ",\"rotation\":[0," + num(yaw) + ",0],\"override\":[{\"path\":\"States\",\"type\":"
             "\"PatrolState\",\"fields\":{\"patrolPoints\":[" + points + "]}},{\"path\":\"Cooldown\",\"type\":"
             "\"PatrolState\",\"fields\":{\"patrolPoints\":[" + points + "]}}]}";
    }
    j += "]}";
    return j;
}

// Moves the player on the workload's circle before the agents think (it is created first).
struct PlayerMover : Component
{
    long frame = 0;
    void OnUpdate(float) override { transform().SetPosition(PlayerAt(frame++)); }
};

Counters RunFramework(int n, long frames)
{
    const auto setupStart = Clock::now();
    Engine engine;
    long rejected = 0;
    std::vector<Placement> places = Place(n, rejected);
    std::vector<LoadProblem> problems;
    std::unique_ptr<Scene> built = LevelLoader::BuildFromText(engine, FrameworkLevel(places), "bench/agents.json", problems);
    if (!built)
    {
        for (const LoadProblem& p : problems)
            std::printf("%s\n", p.ToString().c_str());
        std::exit(1);
    }
    Scene& scene = engine.SetScene(std::move(built));
    scene.Find("Player")->AddComponent<PlayerMover>();
    // Bake the navigation mesh now, as set-up: left to the first path request it would land in frame 0.
    NavMeshHit probe;
    NavMeshSystem::Get(scene).SamplePosition(Vec3(0.0f), probe, 1.0f);
    // The workload answers every path request in the frame it is made; the game spreads them over
    // frames, and thousands of agents waiting for paths would stand and give up their seek.
    NavMeshSystem::Get(scene).maxPathsPerFrame = std::max(64, n);
    Counters c;
    Transform* player = &scene.Find("Player")->transform();
    std::vector<Novras*> agents = scene.FindObjectsOfType<Novras>();
    // Every counter is a running total kept where the work is done (the physics world's rays, the
    // agents' clear sight lines, the navigation's requests and distance walked, the patrols' points
    // reached, the switches as they happen) and read once after the last frame: reading per-agent
    // memory between frames would warm the cache for the next timed frame.
    for (Novras* a : agents)
    {
        a->onStateChanged.Add([&c, a, player](BaseState* now, BaseState* before) {
            if (!before || !now)
                return;
            if (dynamic_cast<SeekState*>(now))
                ++c.patrolToSeek;
            else if (dynamic_cast<SeekState*>(before))
            {
                Vec3 d = player->position() - a->transform().position();
                d.y = 0;
                if (glm::dot(d, d) < 1.6f * 1.6f)
                {
                    ++c.catches;
                    ++c.seekToPatrolCatch;
                }
                else
                    ++c.seekToPatrolLost;
            }
        });
    }
    // A patrol makes its facing object on its first entry. The cool-down patrol is first entered
    // at an agent's first catch, mid-run; enter it once now so the timed frames see the steady
    // state. The first frame then enters the initial patrol, as it always does.
    for (Novras* a : agents)
        if (BaseState* cooldown = a->GetStateByName("Cooldown"))
            a->ChangeActiveState(cooldown);
    std::printf("placement: %ld rejected centres\n", rejected);
    PhysicsWorld& physics = scene.System<PhysicsWorld>();
    const NavMeshSystem::PathStats before = NavMeshSystem::Get(scene).pathStats();
    const long raysBefore = physics.rayCastCount;
    setupMs = std::chrono::duration<double, std::milli>(Clock::now() - setupStart).count();
    // What the level holds once built, pools and heap: the steady part of the peak.
    std::printf("  memory in use after set-up: heap %.0f KB, object pools %.0f KB\n",
                static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd) / 1024.0,
                static_cast<double>(ObjectPool::LiveBytes()) / 1024.0);
    std::vector<long> reachedBefore;
    for (Novras* a : agents)
        for (const auto& s : a->states)
            if (auto* patrol = dynamic_cast<PatrolState*>(s.get()))
                reachedBefore.push_back(patrol->pointsReached);
    FrameStats stats = TimeFrames(engine, frames, [] {});
    size_t r = 0;
    for (Novras* a : agents)
    {
        c.seekingAtEnd += dynamic_cast<SeekState*>(a->currentState()) ? 1 : 0;
        c.visible += a->clearSightLineCount(); // none is cast before the first frame
        for (const auto& s : a->states)
            if (auto* patrol = dynamic_cast<PatrolState*>(s.get()))
                c.waypointSwitches += patrol->pointsReached - reachedBefore[r++];
        // A patrol only moves on when it reaches its point: one left standing short of it, its path
        // at an end, is the framework's form of an exhausted path.
        if (auto* patrol = dynamic_cast<PatrolState*>(a->currentState()))
        {
            auto* navAgent = a->gameObject().GetComponent<NavAgent>();
            Transform* target = patrol->GetCurrentPatrolTarget();
            if (navAgent && target && !navAgent->hasPath() && !navAgent->pathPending() &&
                math::SqrDistance(target->position(), a->transform().position()) >
                    patrol->pointDistanceThreshold * patrol->pointDistanceThreshold)
                ++c.waypointExhausted;
        }
    }
    c.rays = physics.rayCastCount - raysBefore;
    const NavMeshSystem::PathStats& after = NavMeshSystem::Get(scene).pathStats();
    c.pathQueries = after.requests - before.requests;
    c.pathFailures = after.failures - before.failures;
    c.distance = after.walked - before.walked;
    std::printf("  navigation: %ld full path searches, %ld cheap re-targets\n", after.searches - before.searches,
                after.retargets - before.retargets);
    Report("framework", n, stats, c, frames);
    return c;
}
// The forms do the same work when their counters agree: rays, catches, clear sight lines, points
// reached and distance walked within 5 %, and the counters the workload says must be 0 at 0. Prints
// each comparison; false when one is off.
bool CountersAgree(const Counters& framework, const Counters& direct)
{
    bool ok = true;
    auto near = [&](const char* name, double f, double d) {
        const double off = d != 0 ? (f - d) / d : (f != 0 ? 1.0 : 0.0);
        const bool good = std::fabs(off) <= 0.05;
        std::printf("  %s framework=%.1f direct=%.1f off=%+.1f%%%s\n", name, f, d, 100 * off, good ? "" : "  <- off");
        ok = ok && good;
    };
    auto zero = [&](const char* name, long f, long d) {
        std::printf("  %s framework=%ld direct=%ld%s\n", name, f, d, f || d ? "  <- not 0" : "");
        ok = ok && !f && !d;
    };
    near("rays", static_cast<double>(framework.rays), static_cast<double>(direct.rays));
    near("catches", static_cast<double>(framework.catches), static_cast<double>(direct.catches));
    near("visible", static_cast<double>(framework.visible), static_cast<double>(direct.visible));
    near("waypoint_switches", static_cast<double>(framework.waypointSwitches),
         static_cast<double>(direct.waypointSwitches));
    near("distance_m", framework.distance, direct.distance);
    zero("path_failures", framework.pathFailures, direct.pathFailures);
    zero("waypoint_exhausted", framework.waypointExhausted, direct.waypointExhausted);
    return ok;
}
} // namespace

int main(int argc, char** argv)
{
    std::vector<int> ns = {10, 100, 1000, 5000};
    std::vector<std::string> forms = {"framework", "direct"};
    long frames = 1200;
    bool check = false, alone = false, peakOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--n" && i + 1 < argc)
            ns = {std::atoi(argv[++i])};
        else if (a == "--form" && i + 1 < argc)
            forms = {argv[++i]};
        else if (a == "--frames" && i + 1 < argc)
            frames = std::atol(argv[++i]);
        else if (a == "--check")
            check = true;
        else if (a == "--alone") // one run in this process (as the runs below are made)
            alone = true;
        else if (a == "--peak-only") // the set-up and frames, then only the peak resident set
            peakOnly = alone = true;
        else
        {
            std::fprintf(stderr, "usage: agents [--n N] [--form framework|direct] [--frames F] [--check]\n");
            return 2;
        }
    }
    char exe[4096];
    const ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (len > 0)
        self = std::string(exe, static_cast<size_t>(len));
    Log::SetConsole(false);
    RegisterAllTypes();
    if (check)
    {
        bool ok = true;
        for (int n : ns)
        {
            const Counters framework = RunFramework(n, frames);
            const Counters direct = RunDirect(n, frames);
            std::printf("counters n=%d frames=%ld:\n", n, frames);
            ok = CountersAgree(framework, direct) && ok;
        }
        std::printf("%s\n", ok ? "counters agree" : "counters differ");
        return ok ? 0 : 1;
    }
    if (alone)
    {
        const std::string& form = forms.front();
        const int n = ns.front();
        if (!peakOnly)
            baselineKb = Field(RunSelf("--peak-only --n 0 --form " + form + " --frames " + std::to_string(frames)),
                               "peak_kb=");
        if (form == "direct")
            RunDirect(n, frames);
        else
            RunFramework(n, frames);
        if (peakOnly)
            std::printf(" peak_kb=%.0f\n", PeakKb());
        return 0;
    }
    // Each run in a process of its own, so that each peak is its own.
    for (int n : ns)
    {
        double medians[2] = {-1, -1};
        for (const std::string& form : forms)
        {
            std::string out = RunSelf("--alone --n " + std::to_string(n) + " --form " + form + " --frames " +
                                      std::to_string(frames));
            std::fputs(out.c_str(), stdout);
            medians[form == "direct"] = Field(out, "median_ms=");
        }
        if (medians[0] > 0 && medians[1] > 0)
            std::printf("agents n=%d framework_over_direct=%.2f\n", n, medians[0] / medians[1]);
        std::fflush(stdout);
    }
    return 0;
}
