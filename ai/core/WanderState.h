#pragma once
// Wanders: walks to random floor points ahead of it, inside a circle around an anchor.
#include "ai/core/BaseState.h"
#include "ai/core/MovementSupport.h"

namespace ft
{
class WanderState : public BaseState
{
public:
    /// Layers that count as walkable floor (a mask; none by default). Level data.
    int floorLayers = 0;
    /// Designer flag; wandering always keeps within `maxDistanceFromAnchor`. Level data.
    bool stayCloseToPoint = false;
    /// Centre of the wander area; without one, the point where the agent entered the state. Level data.
    TransformRef anchorPoint;
    /// Radius of the wander area, metres. Level data.
    float maxDistanceFromAnchor = 0.0f;

    /// Squared distance at which the goal counts as reached.
    static constexpr float sqrDistanceToTargetThreshold = 1.0f;

    std::string DefaultDisplayName() const override { return "WanderState"; }
    Vec3 GetNextMovement(Novras& fsm) override
    {
        (void)fsm;
        return targetPosition;
    }

    static void Describe(TypeBuilder<WanderState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    Vec3 NewWanderPoint(Novras& fsm);
    bool TryWanderPoint(const Vec3& origin, float reach, Vec3& point);
    /// Turns the state's own object a quarter turn, so the next search looks elsewhere.
    void TurnAside();

    Vec3 targetPosition{0.0f};
    MovementCheck movement;
    Vec3 entryPoint{0.0f};
};
} // namespace ft
