#pragma once
// Turns its transform with the mouse (or the phone's look field): yaw about its own vertical axis,
// pitch held within limits. Put one on the body for yaw and one on the camera for pitch, or one
// doing both on a free camera.
#include "engine/scene/Component.h"

namespace ft
{
class FixedTouchField;

class MouseLook : public Component
{
public:
    /// Which rotations it applies.
    enum class LookAxes
    {
        MouseXAndY,
        MouseX,
        MouseY
    };

    /// Level data.
    LookAxes axes = LookAxes::MouseXAndY;
    /// Also turn with the controller's "Joystick X" and "Joystick Y" axes. Level data.
    bool useJoysticks = false;
    /// Degrees per unit of "Mouse X" (yaw) and "Mouse Y" (pitch). Level data.
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    /// Yaw limits, degrees; kept for level data, this look does not limit yaw.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    /// Pitch limits, degrees. Level data.
    float minimumY = -60.0f;
    float maximumY = 60.0f;

    static void Describe(TypeBuilder<MouseLook>& type);
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    /// Pitch so far, degrees (positive looks up).
    float pitch() const { return pitchAccumulated; }

private:
    float pitchAccumulated = 0.0f;
    float stickYawBonus = 0.0f;
    ComponentRef<FixedTouchField> lookField;
};
} // namespace ft
