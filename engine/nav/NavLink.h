#pragma once
// A hand-placed connection between two spots of the navigation mesh that walking cannot join:
// a jump over a gap, a drop from a ledge, a ladder. Baked into the mesh as an off-mesh connection.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft
{
class NavLink : public Component
{
public:
    /// Start point in the object's local space. Level data.
    Vec3 start{0.0f, 0.0f, -1.0f};
    /// End point in the object's local space. Level data.
    Vec3 end{0.0f, 0.0f, 1.0f};
    /// Agents may take it from end to start as well. Level data.
    bool bidirectional = true;
    /// Width across the link, metres: a wide link lets agents cross side by side (0: one lane). Level data.
    float width = 0.0f;

    /// Whether agents may use the link now; switching it takes effect at once, without a rebake.
    bool activated() const { return isActivated; }
    void SetActivated(bool on);

    Vec3 worldStart() const;
    Vec3 worldEnd() const;

    static void Describe(TypeBuilder<NavLink>& type);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();
    bool isActivated = true;
};
} // namespace ft
