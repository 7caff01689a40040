#pragma once
// Wheel zoom for an overview camera: a fixed step along its view per wheel frame.
#include "engine/scene/Component.h"

namespace ft
{
/// Each frame the "Mouse ScrollWheel" axis turns, moves 0.5 units forward (wheel up) or back
/// (wheel down), whatever the amount.
class SimpleCameraScroll : public Component
{
public:
    static constexpr float step = 0.5f;

    void OnUpdate(float dt) override;
};
} // namespace ft
