#pragma once
// A camera dolly on the movement keys.
#include "engine/scene/Component.h"

namespace ft
{
/// Each frame moves in its own x/y plane by the "Horizontal" and "Vertical" axes at
/// 3 units per second.
class MoveCamera : public Component
{
public:
    void OnUpdate(float dt) override;

private:
    float moveSpeed = 3.0f;
};
} // namespace ft
