#pragma once
// The scene's physics world on Bullet: steps once per fixed step, keeps Bullet in step with the
// transforms game code moves, writes body poses back, reports contacts and trigger entries to the
// components of both objects, and answers ray, sweep and overlap queries.
//
// Queries see colliders as of the last physics step (plus colliders added since); transforms
// moved by game code reach the physics world at the next step or at SyncTransforms().
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/FrameHooks.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ft
{
class Scene;
class Collider;
class RigidBody;
class CharacterController;
struct PhysicsWorldImpl;

class PhysicsWorld final : public SceneSystem
{
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// The scene's gravity, m/s²; (0, -9.81, 0) unless the level says otherwise.
    const Vec3& gravity() const { return gravityVector; }
    void SetGravity(const Vec3& g);
    /// What QueryTriggers::UseGlobal means.
    bool queriesHitTriggers = true;
    /// Ray and line casts made so far (benchmarks and profiling read it).
    long rayCastCount = 0;

    // --- Queries. Directions need not be unit length; a zero direction finds nothing. ---
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = INFINITY,
                 uint32_t layerMask = Layers::All, QueryTriggers triggers = QueryTriggers::Ignore);
    /// Whether anything is hit at all (the cheapest query).
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                 uint32_t layerMask = Layers::All, QueryTriggers triggers = QueryTriggers::Ignore);
    bool Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask = Layers::All,
                  QueryTriggers triggers = QueryTriggers::Ignore);
    bool Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask = Layers::All,
                  QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider along the ray, nearest first; returns how many were found.
    int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = INFINITY, uint32_t layerMask = Layers::All,
                   QueryTriggers triggers = QueryTriggers::Ignore);
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = INFINITY,
                                       uint32_t layerMask = Layers::All,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    /// A sphere swept from origin along direction. Colliders it overlaps at the start are not reported.
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                    float maxDistance = INFINITY, uint32_t layerMask = Layers::All,
                    QueryTriggers triggers = QueryTriggers::Ignore);
    int SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, std::vector<RaycastHit>& hits,
                      float maxDistance = INFINITY, uint32_t layerMask = Layers::All,
                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// A capsule whose cap centres are point1 and point2, swept along direction.
    bool CapsuleCast(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction, RaycastHit& hit,
                     float maxDistance = INFINITY, uint32_t layerMask = Layers::All,
                     QueryTriggers triggers = QueryTriggers::Ignore);
    int CapsuleCastAll(const Vec3& point1, const Vec3& point2, float radius, const Vec3& direction,
                       std::vector<RaycastHit>& hits, float maxDistance = INFINITY, uint32_t layerMask = Layers::All,
                       QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching or inside the sphere, in creation order.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = Layers::All,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = Layers::All,
                     QueryTriggers triggers = QueryTriggers::Ignore);

    /// Pushes transforms moved by game code into the physics world now (the step does it anyway).
    void SyncTransforms();

    /// Outline segments of every collider in the world, for a debug view: static colliders grey,
    /// bodies orange (blue while asleep), triggers green, character controllers cyan.
    void DebugLines(std::vector<PhysicsDebugLine>& out);

    /// Number of collision objects in the Bullet world (a body with several colliders counts once).
    int objectCount() const;

    // Frame hooks.
    int Order() const override { return -100; }
    void BeginFrame() override;
    void FixedStep(float dt) override;
    void AfterLateUpdate(float dt) override;

    PhysicsWorldImpl& impl() { return *state; }

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterController;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);

    std::unique_ptr<PhysicsWorldImpl> state;
    Vec3 gravityVector{0.0f, -9.81f, 0.0f};
};

namespace Physics
{
/// The physics world of a scene, created on first use.
PhysicsWorld& World(Scene& scene);
} // namespace Physics
} // namespace ft
