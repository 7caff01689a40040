#pragma once
// A turntable: a quarter turn a second about its own vertical axis.
#include "engine/scene/Component.h"

namespace ft
{
class Spin : public Component
{
public:
    /// Degrees per second about the local vertical axis.
    static constexpr float degreesPerSecond = 90.0f;

    void OnUpdate(float dt) override;
};
} // namespace ft
