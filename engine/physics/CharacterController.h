#pragma once
// A kinematic capsule moved by sweeping, for characters that are not rigid bodies. Move slides
// along what it hits, climbs steps up to stepOffset, refuses slopes steeper than slopeLimit and
// reports every obstacle it meets: as the message "OnControllerColliderHit" (with a
// ControllerColliderHit record, no receiver needed) to its object's components, and on onColliderHit.
// The capsule stays upright whatever the object's rotation.
#include "engine/physics/Collider.h"
#include "engine/physics/FlagsCodec.h"
#include "engine/scene/Callback.h"

#include <vector>

namespace ft
{
class CharacterController : public Collider
{
public:
    /// Which parts of the capsule touched something during the last move.
    enum class CollisionFlags : uint32_t
    {
        None = 0,
        Sides = 1u << 0,
        Above = 1u << 1,
        Below = 1u << 2
    };

    /// Centre of the capsule in the object's local space. Level data.
    Vec3 center{0.0f};
    /// Metres. Level data.
    float radius = 0.5f;
    /// Total height, caps included, metres. Level data.
    float height = 2.0f;
    /// Steepest slope the controller walks up, degrees. Level data.
    float slopeLimit = 45.0f;
    /// Highest step it climbs, metres. Level data.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches, metres. Level data.
    float skinWidth = 0.08f;
    /// A move shorter than this does not happen at all, metres. Level data.
    float minMoveDistance = 0.001f;

    /// Moves by `motion` (world space, metres), sweeping the capsule; returns what it touched.
    /// Colliders moved by game code since the last physics step are met at their new place.
    CollisionFlags Move(const Vec3& motion);
    /// Moves at `speed` (m/s; y ignored) for the running time step, with the scene's gravity.
    /// Returns whether it stands on ground afterwards.
    bool SimpleMove(const Vec3& speed);

    CollisionFlags collisionFlags() const { return flags; }
    /// Whether the last move ended standing on something.
    bool isGrounded() const { return (static_cast<uint32_t>(flags) & static_cast<uint32_t>(CollisionFlags::Below)) != 0; }
    /// Actual displacement of the last move divided by its time step, m/s.
    Vec3 velocity() const { return lastVelocity; }

    /// Raised for each hit of a move, after the move is done.
    CallbackList<const ControllerColliderHit&> onColliderHit;

    ColliderShape Shape() const override;
    static void Describe(TypeBuilder<CharacterController>& type);

private:
    CollisionFlags flags = CollisionFlags::None;
    Vec3 lastVelocity{0.0f};
    float fallSpeed = 0.0f;
};

constexpr CharacterController::CollisionFlags operator|(CharacterController::CollisionFlags a,
                                                        CharacterController::CollisionFlags b)
{
    return static_cast<CharacterController::CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CharacterController::CollisionFlags operator&(CharacterController::CollisionFlags a,
                                                        CharacterController::CollisionFlags b)
{
    return static_cast<CharacterController::CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}

template <> struct FieldCodec<CharacterController::CollisionFlags>
{
    static const FlagsCodec<CharacterController::CollisionFlags>::Names& Names();
    static std::string TypeName() { return "collision flags"; }
    static nlohmann::json Write(const CharacterController::CollisionFlags& v, SaveContext&)
    {
        return FlagsCodec<CharacterController::CollisionFlags>::Write(v, Names());
    }
    static void Read(CharacterController::CollisionFlags& v, const nlohmann::json& j, LoadContext& ctx)
    {
        FlagsCodec<CharacterController::CollisionFlags>::Read(v, j, ctx, Names());
    }
};
} // namespace ft
