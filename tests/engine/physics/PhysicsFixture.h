/*
 * Gives physics tests a scene that advances one fixed step per frame, and a log of what physics
 * reports to an object. A test builds objects through the fixture's helpers, adds a recorder to
 * those it wants to listen on, steps the harness and then reads the recorded events. Hooks on the
 * recorder let a test act from inside a begin or enter callback, and a driver component runs test
 * code in each fixed update. The layer table is shared by all tests in the process, so the fixture
 * resets it before and after each one.
 */
#pragma once
// Small physics scenes for the tests: a harness stepped at the physics step (one fixed step per
// frame), builders for colliders and bodies, and a component that records what physics reports.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "harness/SceneHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace ft
{
/// Everything physics tells one object, in order.
class ContactRecorder : public Component
{
public:
    struct Event
    {
        std::string kind;  // begin, continue, end, enter, stay, exit
        // A copy of the name, still readable after the other object is destroyed; the pointer
        // below is not.
        std::string other; // the other collider's object
        const Collider* otherCollider = nullptr;
        // Left empty for the three trigger kinds.
        std::vector<ContactPoint> contacts;
        Vec3 relativeVelocity{0.0f};
        long step = 0;
    };
    std::vector<Event> events;
    std::function<void(ContactRecorder&, const Collision&)> onBegin;
    std::function<void(ContactRecorder&, Collider&)> onEnter;

    // An empty other matches every object, so Count("enter") totals the entries of all colliders.
    int Count(const std::string& kind, const std::string& other = {}) const
    {
        int n = 0;
        for (const Event& e : events)
            n += e.kind == kind && (other.empty() || e.other == other) ? 1 : 0;
        return n;
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> out;
        for (const Event& e : events)
            out.push_back(e.kind);
        return out;
    }

    // Logs before calling the hook, because the hook may destroy either object; nothing of the
    // recorder is used after it.
    void OnCollisionBegin(const Collision& c) override
    {
        Add("begin", c);
        if (onBegin)
            onBegin(*this, c);
    }
    void OnCollisionContinue(const Collision& c) override { Add("continue", c); }
    void OnCollisionEnd(const Collision& c) override { Add("end", c); }
    void OnTriggerEnter(Collider& other) override
    {
        Add("enter", other);
        if (onEnter)
            onEnter(*this, other);
    }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }

private:
    void Add(const char* kind, const Collision& c)
    {
        events.push_back({kind, c.gameObject->name, c.collider, c.contacts, c.relativeVelocity,
                          engine().time.fixedStepCount});
    }
    void Add(const char* kind, Collider& other)
    {
        events.push_back({kind, other.gameObject().name, &other, {}, Vec3(0.0f), engine().time.fixedStepCount});
    }
};

/// Runs game code in each fixed step, before the physics step (as a player controller would).
class FixedDriver : public Component
{
public:
    std::function<void(float)> step;
    void OnFixedUpdate(float dt) override
    {
        if (step)
            step(dt);
    }
};

struct PhysicsTest : ::testing::Test
{
    SceneHarness h;
    PhysicsTest()
    {
        h.frameDt = 0.02; // one physics step per frame
        // A test that failed to clean up elsewhere cannot pass its layer names on to this one.
        Layers::ResetToDefaults();
    }
    ~PhysicsTest() override { Layers::ResetToDefaults(); }

    Scene& scene() { return h.scene(); }
    PhysicsWorld& world() { return Physics::World(h.scene()); }

    // Has no RigidBody, which makes it static; size is the full edge length, not half of it.
    GameObject& StaticBox(const std::string& name, const Vec3& position, const Vec3& size,
                          const Vec3& euler = Vec3(0.0f))
    {
        GameObject& o = h.Create(name);
        o.transform().SetPositionAndRotation(position, math::FromEuler(euler));
        o.AddComponent<BoxCollider>().size = size;
        return o;
    }
    /// Ground whose top face is at y = 0.
    GameObject& Ground(float size = 40.0f) { return StaticBox("Ground", Vec3(0, -0.5f, 0), Vec3(size, 1, size)); }

    // Returns the body; tests reach the object through gameObject().
    RigidBody& SphereBody(const std::string& name, const Vec3& position, float radius = 0.5f)
    {
        GameObject& o = h.Create(name);
        o.transform().SetPosition(position);
        o.AddComponent<SphereCollider>().radius = radius;
        return o.AddComponent<RigidBody>();
    }
    // Height includes both round ends: the default capsule rests with its centre 1 m above the
    // ground.
    RigidBody& CapsuleBody(const std::string& name, const Vec3& position, float radius = 0.5f, float height = 2.0f)
    {
        GameObject& o = h.Create(name);
        o.transform().SetPosition(position);
        auto& capsule = o.AddComponent<CapsuleCollider>();
        capsule.radius = radius;
        capsule.height = height;
        return o.AddComponent<RigidBody>();
    }
    // At 0.02 s per frame, 50 steps are one second.
    void Steps(int n) { h.StepFrames(n); }
};
} // namespace ft
