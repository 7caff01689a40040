#pragma once
// The mouse look with yaw held within limits too (a turret, a seated view), and no controller
// axes or cursor lock of its own.
#include "player/MouseLook.h"

namespace ft
{
class ClampedMouseLook : public Component
{
public:
    using LookAxes = MouseLook::LookAxes;

    /// Level data.
    LookAxes axes = LookAxes::MouseXAndY;
    /// Degrees per unit of "Mouse X" (yaw) and "Mouse Y" (pitch). Level data.
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    /// Yaw limits (both axes turning), degrees. Level data.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    /// Pitch limits, degrees. Level data.
    float minimumY = -60.0f;
    float maximumY = 60.0f;

    static void Describe(TypeBuilder<ClampedMouseLook>& type);
    void OnStart() override;
    void OnUpdate(float dt) override;

    float pitch() const { return pitchAccumulated; }
    float yaw() const { return yawAccumulated; }

private:
    float pitchAccumulated = 0.0f;
    float yawAccumulated = 0.0f;
    ComponentRef<FixedTouchField> lookField;
};
} // namespace ft
