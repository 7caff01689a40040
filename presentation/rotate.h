#pragma once
// A spinner with a rate per axis.
#include "engine/scene/Component.h"

namespace ft
{
/// Each frame turns about its own axes by `rot` degrees per second.
class rotate : public Component
{
public:
    /// Degrees per second about the local x, y and z axes. Level data.
    Vec3 rot{0.0f};

    void OnUpdate(float dt) override;
    static void Describe(TypeBuilder<rotate>& type);
};
} // namespace ft
