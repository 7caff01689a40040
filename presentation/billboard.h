#pragma once
// A flat marker that keeps facing the main camera (unit markers, signs).
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ft
{
/// Late each frame turns so that its forward points away from the camera, then keeps only the
/// Euler angles `freeRotation` lets through: (0, 1, 0) stays upright and only yaws.
class billboard : public Component
{
public:
    /// The camera every billboard faces: found by the first to start (the object tagged
    /// "MainCamera"). A reference that goes to none with its object, so a reloaded level finds
    /// its own camera instead of the old one's remains.
    static inline TransformRef cam;
    /// Per-axis factor on the facing Euler angles. Level data.
    Vec3 freeRotation{1.0f, 1.0f, 1.0f};

    void OnStart() override;
    void OnLateUpdate(float dt) override;
    const Vec3& lastAngles() const { return appliedAngles; }

    static void Describe(TypeBuilder<billboard>& type);

private:
    Vec3 appliedAngles{0.0f};
};
} // namespace ft
