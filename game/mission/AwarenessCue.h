#pragma once
// The player's warning of being noticed: a mark for each guard that is building awareness of the
// player ("?", white) or seeking it ("!", red), over the guard when it is on screen, otherwise on
// the edge of the screen in its direction (behind the player: the edge it would turn towards).
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ft
{
class Camera;
class Novras;

class AwarenessCue : public Component
{
public:
    /// Distance of an edge mark from the screen's edge, as a fraction of the screen height. Level data.
    float edgeMargin = 0.06f;
    /// Mark size, as a fraction of the screen height. Level data.
    float markSize = 0.08f;
    /// Height above the guard's feet of an on-screen mark, metres. Level data.
    float markHeight = 2.2f;

    /// Where the mark of a guard at `world` goes, in GUI pixels (top-left origin), for a screen of
    /// the given size; `onScreen` tells whether it is over the guard or on the edge.
    Vec2 MarkPosition(const Camera& camera, const Vec3& world, float width, float height, bool& onScreen) const;

    void OnCreate() override;
    void OnGui() override;

    static void Describe(TypeBuilder<AwarenessCue>& type);
};
} // namespace ft
