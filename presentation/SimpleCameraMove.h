#pragma once
// Drag-to-pan for an overview camera: the right mouse button held, the view follows the mouse.
#include "engine/scene/Component.h"

namespace ft
{
/// Each frame while the right mouse button is held: up by "Mouse Y" x `sensitivity`, then
/// left by "Mouse X" x `sensitivity` along its own axes, so the ground follows the pointer.
class SimpleCameraMove : public Component
{
public:
    /// Units moved per unit of mouse axis. Level data.
    float sensitivity = 0.2f;

    void OnUpdate(float dt) override;
    static void Describe(TypeBuilder<SimpleCameraMove>& type);
};
} // namespace ft
