#pragma once
// What physics reports to game code: ray and sweep hits, contact points, collisions and the
// character controller's hits. Pointers in these records are valid during the call that hands
// them over; keep ComponentRef/ObjectRef handles, never these pointers, across frames.
#include "engine/math/Math.h"

#include <cstdint>
#include <vector>

namespace ft
{
class Collider;
class RigidBody;
class Transform;
class GameObject;
class CharacterController;

/// Whether a query reports trigger colliders. UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggers
{
    UseGlobal,
    Ignore,
    Collide
};

struct RaycastHit
{
    /// Where the ray (or the swept shape) touched the collider, world space.
    Vec3 point{0.0f};
    /// Surface normal at the hit, pointing back toward the caster.
    Vec3 normal{0.0f};
    /// Distance travelled along the query direction, metres.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The hit collider's own transform (a collider on a child object gives the child).
    Transform* transform = nullptr;
    /// The body the collider belongs to, or null for a static collider.
    RigidBody* rigidbody = nullptr;
};

struct ContactPoint
{
    Vec3 point{0.0f};
    /// Points away from the other collider, toward this one.
    Vec3 normal{0.0f};
    /// Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// One side of a collision, as seen by the components of one of the two objects.
struct Collision
{
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The other collider's body (null for a static collider).
    RigidBody* rigidbody = nullptr;
    /// The other body's transform, or the other collider's when it has no body.
    Transform* transform = nullptr;
    /// Velocity of the other side minus this side's, before the step resolved the contact.
    Vec3 relativeVelocity{0.0f};
    /// Touching points of this pair this step (empty when the collision ends).
    std::vector<ContactPoint> contacts;
};

/// One obstacle the character controller met during a Move; sent to the controller's object as
/// the message "OnControllerColliderHit".
struct ControllerColliderHit
{
    Vec3 point{0.0f};
    /// Surface normal at the hit, pointing toward the controller.
    Vec3 normal{0.0f};
    /// Unit direction of the part of the move that met the obstacle.
    Vec3 moveDirection{0.0f};
    /// How far that part of the move had gone when it met the obstacle, metres.
    float moveLength = 0.0f;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    RigidBody* rigidbody = nullptr;
};

/// A line of a collider outline, for the renderer's debug view.
struct PhysicsDebugLine
{
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color;
};
} // namespace ft
