#pragma once
// A body moved by the physics engine: gravity, forces, contacts. Its colliders are the ones on its
// object and on child objects without a body of their own. Game code reads and sets its velocity
// at any time; a body whose transform is moved by game code is teleported at the next step.
#include "engine/physics/FlagsCodec.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace ft
{
struct BodySlot;
class PhysicsWorld;

enum class ForceMode
{
    /// A force over the next physics step (newtons): the speed change depends on the mass.
    Force,
    /// An acceleration over the next step (m/s²), whatever the mass.
    Acceleration,
    /// A change of momentum at once (N·s): speed changes by impulse / mass.
    Impulse,
    /// A change of velocity at once (m/s), whatever the mass.
    VelocityChange
};

class RigidBody : public Component
{
public:
    enum class Interpolation
    {
        None,
        /// Drawn between the last two physics poses (one step behind, smooth).
        Interpolate,
        /// Drawn ahead of the last physics pose by its velocity (no lag, may overshoot).
        Extrapolate
    };
    enum class CollisionDetection
    {
        Discrete,
        /// Swept tests stop fast bodies from passing through thin colliders.
        Continuous
    };
    /// Axes held still, in world space; any combination, changeable at run time.
    enum class Constraints : uint32_t
    {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation
    };

    /// Kilograms. Level data.
    float mass = 1.0f;
    /// Linear air resistance, 1/s (0: none). Level data.
    float drag = 0.0f;
    /// Angular air resistance, 1/s. Level data.
    float angularDrag = 0.05f;
    /// Whether the scene's gravity pulls the body. Level data.
    bool useGravity = true;
    /// Moved only by game code (MovePosition, its transform); pushes other bodies, is never pushed. Level data.
    bool isKinematic = false;
    Constraints constraints = Constraints::None;
    Interpolation interpolation = Interpolation::None;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;

    /// Linear velocity, m/s, world space.
    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    /// Angular velocity, radians per second, world space.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Velocity of a world point fixed to the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    /// The body's pose in the physics world (the transform may show an interpolated pose).
    Vec3 position() const;
    Quat rotation() const;
    Vec3 worldCenterOfMass() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// A force in the body's own frame.
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point (adds the torque it makes about the centre of mass).
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    /// Kinematic bodies: reach this pose over the next step, pushing what is in the way. Other
    /// bodies are moved there at once.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    bool HasConstraint(Constraints c) const
    {
        return (static_cast<uint32_t>(constraints) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
    }

    static void Describe(TypeBuilder<RigidBody>& type);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    BodySlot* slot = nullptr;
    // Values given while the body is not in the physics world (inactive object, disabled).
    Vec3 pendingVelocity{0.0f};
    Vec3 pendingAngularVelocity{0.0f};
};

constexpr RigidBody::Constraints operator|(RigidBody::Constraints a, RigidBody::Constraints b)
{
    return static_cast<RigidBody::Constraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidBody::Constraints operator&(RigidBody::Constraints a, RigidBody::Constraints b)
{
    return static_cast<RigidBody::Constraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidBody::Constraints operator~(RigidBody::Constraints a)
{
    return static_cast<RigidBody::Constraints>(~static_cast<uint32_t>(a) &
                                               static_cast<uint32_t>(RigidBody::Constraints::FreezeAll));
}

template <> struct FieldCodec<RigidBody::Constraints>
{
    static const FlagsCodec<RigidBody::Constraints>::Names& Names();
    static std::string TypeName() { return "constraints"; }
    static nlohmann::json Write(const RigidBody::Constraints& v, SaveContext&)
    {
        return FlagsCodec<RigidBody::Constraints>::Write(v, Names());
    }
    static void Read(RigidBody::Constraints& v, const nlohmann::json& j, LoadContext& ctx)
    {
        FlagsCodec<RigidBody::Constraints>::Read(v, j, ctx, Names());
    }
};
} // namespace ft
