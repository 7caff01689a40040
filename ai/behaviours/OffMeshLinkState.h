#pragma once
// Carries the agent across the off-mesh link its navigation agent stands on, in a scripted arc: a
// rise to a peak one unit above the higher end, then a fall to the far end, gliding across the
// whole time. The navigation agent is off meanwhile so that it does not fight the arc. The arc's
// routines belong to this component: once started they run to their end, and the hand-over to the
// next state then happens even when a trigger has moved the agent elsewhere meanwhile.
#include "ai/core/BaseState.h"
#include "engine/nav/NavPath.h"
#include "engine/time/Routine.h"

namespace ft
{
class NavAgent;

class OffMeshLinkState : public BaseState
{
public:
    /// Seconds between entering the state and starting the jump. Level data.
    float jumpDelay = 0.0f;
    /// After the jump (or without a navigation agent), return to the previous state instead of
    /// `transitionState`. Level data.
    bool returnToPreviousState = false;
    /// State entered after the jump otherwise. Level data.
    ComponentRef<BaseState> transitionState;

    std::string DefaultDisplayName() const override { return "Off Mesh Link"; }
    static void Describe(TypeBuilder<OffMeshLinkState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

private:
    Routine HandleJump(Vec3 startLocation, Vec3 endLocation, ComponentRef<Novras> fsm);
    Routine DoHorizontal(Vec3 startLocation, Vec3 endLocation, float duration);
    Routine DoJump(Vec3 startLocation, Vec3 endLocation, float duration);
    Routine DoFall(float startY, Vec3 endLocation, float duration);

    /// The horizontal direction of the link times how far the agent stands from the link's start.
    Vec3 AddDistanceToEndPosition(const OffMeshLinkData& link) const;
    float GetJumpHeight(const Vec3& startLocation, const Vec3& endLocation) const;
    float GetFallDistance(const Vec3& startLocation, const Vec3& endLocation) const;
    /// The peak's height: one unit above the higher end.
    float GetPeakDistance(const Vec3& startLocation, const Vec3& endLocation) const;
    /// How long a rise or fall over `distance` takes under y = g t² (not ½ g t²: see the arc).
    float GetHeightDuration(float distance) const;
    /// The vertical part of the scene's gravity (negative when it pulls down).
    float gravity() const;
    /// The state to hand over to: the previous one when asked, else `transitionState`.
    BaseState* NextState(Novras& fsm) const;
    void PlaceAgent(const Vec3& position) const;
    Vec3 AgentPosition() const;

    double jumpTime = 0.0;
    float jumpHeight = 0.0f;
    float jumpDuration = 0.0f;
    float fallDistance = 0.0f;
    float fallDuration = 0.0f;
    bool hasLinkData = false;
    bool isJumping = false;
    Vec3 startPosition{0.0f};
    Vec3 endPosition{0.0f};
    TransformRef fsmTransform;
    ComponentRef<NavAgent> navMeshAgent;
    bool navMeshAgentEnabledState = false;
};
} // namespace ft
