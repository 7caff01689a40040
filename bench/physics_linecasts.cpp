// Sight-check load: thousands of line casts per frame through a level-sized scene. Prints the
// time per cast and how many heap allocations the casts made (they should make none).
#include "engine/app/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/CountingAllocator.h"

using bench::allocations;

int main()
{
    using namespace ft;
    // The fixed seed gives the same sequence of random numbers on every run, so timings compare
    // like with like. Adding or moving a Random call changes the whole layout after it.
    Random::InitState(7);
    Engine engine;
    Scene& scene = engine.NewScene("Bench");
    GameObject& ground = scene.CreateObject("Ground");
    // The slab is 1 thick and centred at -0.5, so its top lies at y = 0. The blocks, 2 high and
    // centred at 1, stand on it.
    ground.transform().SetPosition(Vec3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().size = Vec3(200, 1, 200);
    for (int i = 0; i < 300; ++i) // walls, crates, towers
    {
        GameObject& o = scene.CreateObject("Block");
        o.transform().SetPositionAndRotation(Vec3(Random::Range(-90.0f, 90.0f), 1.0f, Random::Range(-90.0f, 90.0f)),
                                             math::FromEuler(Vec3(0, Random::Range(0.0f, 360.0f), 0)));
        o.AddComponent<BoxCollider>().size = Vec3(Random::Range(0.5f, 6.0f), 2, Random::Range(0.5f, 6.0f));
    }
    std::vector<Vec3> eyes;
    for (int i = 0; i < 50; ++i) // agents
    {
        GameObject& o = scene.CreateObject("Agent");
        Vec3 p(Random::Range(-80.0f, 80.0f), 1.0f, Random::Range(-80.0f, 80.0f));
        o.transform().SetPosition(p);
        o.AddComponent<CapsuleCollider>();
        o.AddComponent<RigidBody>().isKinematic = true;
        // Eye points are copied once, 1.8 above the ground, and do not follow the agents. The
        // bodies are kinematic, so gravity does not pull them away from these points.
        eyes.push_back(p + Vec3(0, 0.8f, 0));
    }
    PhysicsWorld& world = Physics::World(scene);
    for (int i = 0; i < 5; ++i)
        engine.Frame(0.02);

    constexpr int castsPerFrame = 5000, frames = 100;
    // Targets are drawn before the clock starts, so neither the random numbers nor the growth of
    // this vector counts towards the casts.
    std::vector<Vec3> targets;
    for (int i = 0; i < castsPerFrame; ++i)
        targets.emplace_back(Random::Range(-90.0f, 90.0f), Random::Range(0.2f, 2.5f), Random::Range(-90.0f, 90.0f));
    long hits = 0;
    long before = allocations;
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < castsPerFrame; ++i)
        {
            RaycastHit hit;
            // Cast i pairs target i with eye i % 50, so cast 123 goes from eye 23 to target 123.
            // Each frame repeats the same 5,000 casts.
            hits += world.Linecast(eyes[static_cast<size_t>(i) % eyes.size()], targets[static_cast<size_t>(i)], hit) ? 1 : 0;
        }
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Read before the first printf, since printing may itself allocate.
    long made = allocations - before;
    // 5,000 casts times 100 frames is 500,000. An elapsed time of 0.5 s would thus print as 1 us
    // per cast and 5 ms per frame.
    const double casts = static_cast<double>(castsPerFrame) * frames;
    std::printf("line casts: %d per frame over %d colliders, %d frames\n", castsPerFrame, world.objectCount(), frames);
    std::printf("  %.3f us per cast, %.2f ms per frame of casts, %.1f%% hit something\n", elapsed / casts * 1e6,
                elapsed / frames * 1e3, 100.0 * static_cast<double>(hits) / casts);
    std::printf("  heap allocations during the casts: %ld\n", made);

    // Any-hit form (no hit record), as a blocked-or-not sight test uses.
    start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
        for (int i = 0; i < castsPerFrame; ++i)
            hits += world.Linecast(eyes[static_cast<size_t>(i) % eyes.size()], targets[static_cast<size_t>(i)]) ? 1 : 0;
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("  any-hit form: %.3f us per cast\n", elapsed / casts * 1e6);

    // The physics step itself, with these colliders and 50 falling bodies.
    for (int i = 0; i < 50; ++i)
    {
        GameObject& o = scene.CreateObject("Crate");
        // Crates start at least 3 up, above the tops of the blocks at 2.
        o.transform().SetPosition(Vec3(Random::Range(-20.0f, 20.0f), Random::Range(3.0f, 20.0f), Random::Range(-20.0f, 20.0f)));
        o.AddComponent<BoxCollider>();
        o.AddComponent<RigidBody>();
    }
    start = std::chrono::steady_clock::now();
    // 500 frames of 0.02 s are 10 s of game time, so the mean covers the landing and what follows
    // as well as the fall.
    for (int i = 0; i < 500; ++i)
        engine.Frame(0.02);
    elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("frame with one physics step (400 colliders, 50 bodies): %.3f ms\n", elapsed / 500 * 1e3);
    return 0;
}
