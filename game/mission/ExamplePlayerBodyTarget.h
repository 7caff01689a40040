#pragma once
// A hit zone on a body part: scales the damage it takes and passes it on to its parents.
#include "engine/scene/Component.h"

namespace ft
{
/// Scales incoming damage (a head shot hurts more) and sends it upward from the parent.
class ExamplePlayerBodyTarget : public Component
{
public:
    /// Factor applied to incoming damage. Level data.
    float multiplier = 1.0f;

    /// The "Damage" message: logs the scaled amount and sends it on, starting at the parent.
    void Damage(float damage);

    static void Describe(TypeBuilder<ExamplePlayerBodyTarget>& type);
};
} // namespace ft
