#pragma once
// Throws a copy of `projectile` from just in front of the main camera each time the primary
// pointer button goes down.
#include "engine/scene/Component.h"

namespace ft
{
class Shooter : public Component
{
public:
    /// What is thrown; carries a rigid body and a renderer. Level data.
    ObjectRef projectile;

    void OnUpdate(float dt) override;

    static void Describe(TypeBuilder<Shooter>& type);

private:
    void Throw();
};
} // namespace ft
