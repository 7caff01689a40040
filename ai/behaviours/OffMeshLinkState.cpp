/*
 * Carries the agent across an off-mesh link with a scripted jump. Init sets the delay, Reason
 * takes the link's data once per entry and switches the navigation agent off, and Action starts
 * the jump when the delay is over. HandleJump runs the horizontal and vertical motion as separate
 * routines and then changes to the next state, while StateEnded restores the navigation agent.
 * Action relies on Reason having run first, since the jump's two ends are set there.
 */
#include "ai/behaviours/OffMeshLinkState.h"

#include "ai/core/Novras.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace ft
{
void OffMeshLinkState::Init(Novras& fsm)
{
    fsmTransform = fsm.aiTransform.get() ? fsm.aiTransform.get() : &fsm.transform();
    if (!navMeshAgent)
        navMeshAgent = fsm.GetComponent<NavAgent>();
    hasLinkData = false;
    isJumping = false;
    jumpTime = Now() + static_cast<double>(jumpDelay);
}

BaseState* OffMeshLinkState::NextState(Novras& fsm) const
{
    return returnToPreviousState ? fsm.previousState() : transitionState.get();
}

bool OffMeshLinkState::Reason(Novras& fsm)
{
    NavAgent* agent = navMeshAgent.get();
    if (!agent)
    {
        fsm.ChangeActiveState(NextState(fsm));
        // False tells the caller that the state has already been changed here.
        return false;
    }
    if (!hasLinkData)
    {
        const OffMeshLinkData link = agent->currentOffMeshLinkData();
        if (!link.valid)
        {
            // Entered away from any link: there is no far end to jump to, and a jump towards the
            // zero data would throw the agent across the level.
            fsm.ChangeActiveState(NextState(fsm));
            return false;
        }
        startPosition = AgentPosition();
        endPosition = link.endPos + AddDistanceToEndPosition(link);
        hasLinkData = true;
        // Read before the switch-off below, so that StateEnded restores the agent's own setting
        // instead of always enabling it.
        navMeshAgentEnabledState = agent->enabled();
        agent->SetEnabled(false);
    }
    return true;
}

void OffMeshLinkState::Action(Novras& fsm)
{
    // The flag limits an entry to one jump; without it each later call would start another
    // routine.
    if (!isJumping && Now() > jumpTime)
    {
        isJumping = true;
        StartRoutine(HandleJump(startPosition, endPosition, ComponentRef<Novras>(&fsm)));
    }
}

void OffMeshLinkState::StateEnded(Novras& fsm)
{
    (void)fsm;
    // Only an entry that took the link switched the navigation agent off; one left before that
    // must not switch it off with a flag it never read.
    if (!hasLinkData)
        return;
    if (NavAgent* agent = navMeshAgent.get())
        agent->SetEnabled(navMeshAgentEnabledState);
}

// Shifts the landing point past the link's end by as much as the agent is away from the link's
// start, horizontally along the link. For a link from (0, 0, 0) to (4, 0, 0) and an agent at
// (-0.5, 0, 0) the result is (0.5, 0, 0).
Vec3 OffMeshLinkState::AddDistanceToEndPosition(const OffMeshLinkData& link) const
{
    Vec3 d = link.endPos - link.startPos;
    d.y = 0.0f;
    d = math::Normalized(d);
    return d * math::Distance(link.startPos, AgentPosition());
}

float OffMeshLinkState::GetPeakDistance(const Vec3& startLocation, const Vec3& endLocation) const
{
    // One unit above the higher end, so both the rise and the fall are at least 1. From height 0
    // to height 2 the peak is 3, the rise 3 and the fall 1.
    return std::max(startLocation.y, endLocation.y) + 1.0f;
}

float OffMeshLinkState::GetJumpHeight(const Vec3& startLocation, const Vec3& endLocation) const
{
    return GetPeakDistance(startLocation, endLocation) - startLocation.y;
}

float OffMeshLinkState::GetFallDistance(const Vec3& startLocation, const Vec3& endLocation) const
{
    return GetPeakDistance(startLocation, endLocation) - endLocation.y;
}

// Inverts distance = |g| * t², the curve DoJump and DoFall follow, which has no factor of one
// half; changing one means changing the others. At a gravity of -9.81 a distance of 3 takes about
// 0.55 s. Zero gravity gives a duration of 0 instead of a division by zero.
float OffMeshLinkState::GetHeightDuration(float distance) const
{
    const float g = gravity();
    return g != 0.0f ? std::sqrt(std::fabs(distance / g)) : 0.0f;
}

float OffMeshLinkState::gravity() const { return Physics::World(scene()).gravity().y; }

Vec3 OffMeshLinkState::AgentPosition() const
{
    const Transform* t = fsmTransform.get();
    return t ? t->position() : transform().position();
}

void OffMeshLinkState::PlaceAgent(const Vec3& position) const
{
    if (Transform* t = fsmTransform.get())
        t->SetPosition(position);
}

Routine OffMeshLinkState::HandleJump(Vec3 startLocation, Vec3 endLocation, ComponentRef<Novras> fsm)
{
    jumpHeight = GetJumpHeight(startLocation, endLocation);
    jumpDuration = GetHeightDuration(jumpHeight);
    fallDistance = GetFallDistance(startLocation, endLocation);
    fallDuration = GetHeightDuration(fallDistance);
    PlaceAgent(startLocation);
    // Not awaited, so it runs beside the rise and the fall and lasts as long as both together. It
    // writes x and z and keeps the current y, while the vertical routines do the opposite until
    // they land, so neither undoes the other.
    StartRoutine(DoHorizontal(startLocation, endLocation, jumpDuration + fallDuration));
    co_await DoJump(startLocation, endLocation, jumpDuration);
    // Starts from the computed peak, not the current height, because the last frame of the rise
    // usually stops a little short of it.
    co_await DoFall(startLocation.y + jumpHeight, endLocation, fallDuration);
    PlaceAgent(endPosition);
    if (Novras* agent = fsm.get())
        agent->ChangeActiveState(NextState(*agent));
}

Routine OffMeshLinkState::DoHorizontal(Vec3 startLocation, Vec3 endLocation, float duration)
{
    const double s = Now();
    const double e = s + static_cast<double>(duration);
    for (;;)
    {
        const double now = Now();
        // Also catches a duration of 0 before the division below.
        if (now >= e)
        {
            PlaceAgent(endLocation);
            co_return;
        }
        const float f = math::Clamp01(static_cast<float>((now - s) / (e - s)));
        const Vec3 p = startLocation + (endLocation - startLocation) * f;
        const Vec3 at = AgentPosition();
        PlaceAgent({p.x, at.y, p.z});
        co_await NextFrame{};
    }
}

Routine OffMeshLinkState::DoJump(Vec3 startLocation, Vec3 endLocation, float duration)
{
    (void)endLocation;
    const double e = Now() + static_cast<double>(duration);
    const float g = gravity();
    // With downward gravity this equals the jump height, since the duration was derived from it.
    const float rise = -g * duration * duration;
    for (;;)
    {
        const double now = Now();
        if (now >= e)
            co_return;
        const float left = static_cast<float>(e - now);
        const Vec3 at = AgentPosition();
        // Counts the remaining time down, so the rise slows towards the peak. For a rise of 3 the
        // height gained is 0 at the start, 2.25 at half time and 3 at the end.
        PlaceAgent({at.x, startLocation.y + rise + g * left * left, at.z});
        co_await NextFrame{};
    }
}

Routine OffMeshLinkState::DoFall(float startY, Vec3 endLocation, float duration)
{
    const double s = Now();
    const double e = s + static_cast<double>(duration);
    const float g = gravity();
    for (;;)
    {
        const double now = Now();
        if (now >= e)
        {
            // Lands exactly on the end point, however far the last frame overshot the duration.
            PlaceAgent(endLocation);
            co_return;
        }
        const float t = static_cast<float>(now - s);
        const Vec3 at = AgentPosition();
        // The rise mirrored: slow at the peak, then faster, with the whole fall distance covered
        // when t reaches the duration.
        PlaceAgent({at.x, startY + g * t * t, at.z});
        co_await NextFrame{};
    }
}

void OffMeshLinkState::Describe(TypeBuilder<OffMeshLinkState>& type)
{
    type.Base<BaseState>()
        .Field("jumpDelay", &OffMeshLinkState::jumpDelay)
        .Field("returnToPreviousState", &OffMeshLinkState::returnToPreviousState)
        .Field("transitionState", &OffMeshLinkState::transitionState);
}
} // namespace ft
