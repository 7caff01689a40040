#pragma once
// Fires while the player's camera sees the agent: some test point of the agent's view box (its
// centre or one of its corners) is on screen and the camera's ray through it is not stopped by
// scenery before it meets the agent.
#include "ai/core/BaseTrigger.h"

#include <array>
#include <vector>

namespace ft
{
class Camera;
class Renderer;
class PhysicsWorld;

class InPlayerViewTrigger : public BaseTrigger
{
public:
    /// When the agent's view box is measured again. Level data.
    CachePoint updateViewBounds = CachePoint::Awake;

    std::string DefaultDisplayName() const override { return "In Player View"; }

    /// True when the main camera sees a test point of the view box of `fsmTransform`, with
    /// colliders on `raycastLayers` hiding what is behind them.
    bool CheckIfInPlayerCameraView(Transform& fsmTransform, int raycastLayers);

    void OnCreate() override;
    static void Describe(TypeBuilder<InPlayerViewTrigger>& type);

protected:
    /// The camera the player sees through.
    virtual Camera* GetMainCamera();
    /// The box around every renderer under `fsmTransform` (its own included): centre in its local
    /// frame, half-extents in world units. A zero box at its origin when it has none.
    virtual Bounds GetCombinedBounds(Transform& fsmTransform);

    void Init(Novras& fsm) override;
    bool Evaluate(Novras& fsm) override;

    ComponentRef<Camera> mainCamera;
    Bounds viewBounds;

private:
    using RaycastPoints = std::array<Vec3, 9>;
    /// Fills `points` with the box centre and its corners (only the centre for a box of no size);
    /// returns how many.
    int GetRaycastPoints(const Transform& fsmTransform, RaycastPoints& points) const;
    bool PointIsWithinScreenCoordinates(const Camera& camera, const Vec3& checkPoint) const;
    bool NoRaycastAgainstBounds(const Camera& camera, const Transform& fsmTransform, const Vec3& checkPoint,
                                int raycastLayers);

    std::vector<Renderer*> renderers; // reused by every measurement
    PhysicsWorld* physics = nullptr;  // the scene's, found on the first ray
};
} // namespace ft
