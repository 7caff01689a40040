/*
 * Chooses the point a fleeing agent runs to and decides when its flight is over. Init prepares
 * squared distances and, in tagged mode, the list of refuges. Reason ends the flight on arrival at
 * a refuge or far enough from the closest player, depending on the mode; otherwise Action moves
 * the agent to the point from GetNextMovement. That method also stores the refuge it picked, and
 * Reason measures arrival against it on a later call.
 */
#include "ai/core/FleeState.h"

#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <limits>

namespace ft
{
void FleeState::Init(Novras& fsm)
{
    // Squared once here so that Reason can compare without square roots: 5 metres becomes 25.
    // Distances changed during a stay count from the next entry.
    sqrDistanceToTargetThreshold = distanceToTargetThreshold * distanceToTargetThreshold;
    sqrStopFleeDistance = stopFleeDistance * stopFleeDistance;
    fsm.PlayAudio();
    if (fleeMode == FleeMode::NearestTaggedObject)
    {
        found.clear();
        scene().FindObjectsWithTag(fleeTargetTag, found);
        // The stay keeps references, which can be checked for a refuge that has gone since; the
        // raw pointers are dropped right after the copy.
        fleeToObjects.assign(found.begin(), found.end());
        found.clear();
    }
    standStill.Release();
}

Vec3 FleeState::GetNextMovement(Novras& fsm)
{
    const Vec3 agent = AgentPosition(fsm);
    switch (fleeMode)
    {
    case FleeMode::NearestTaggedObject:
    {
        const Vec3 from = transform().position();
        Transform* best = nullptr;
        float bestD = std::numeric_limits<float>::infinity();
        for (const ObjectRef& ref : fleeToObjects)
        {
            GameObject* refuge = ref.get();
            if (!refuge)
                continue;
            const float d = math::SqrDistance(refuge->transform().position(), from);
            // The strict comparison keeps the earlier refuge when two are equally near.
            if (d < bestD)
            {
                bestD = d;
                best = &refuge->transform();
            }
        }
        // With no refuge left, the agent's own position means staying put, and currentTarget keeps
        // its old value.
        if (!best)
            return agent;
        currentTarget = best;
        return best->position();
    }
    case FleeMode::FixedTarget:
        if (Transform* target = fleeToTarget.get())
        {
            currentTarget = target;
            return target->position();
        }
        Log::Warning("Flee To Target isn't set for FleeState");
        return agent;
    case FleeMode::Direction:
        // The direction is not normalised here, so its length scales the step: (0, 0, 2) with a
        // distance of 5 gives a point 10 units away.
        return agent + fleeDirection * stopFleeDistance;
    case FleeMode::AwayFromNearestTaggedObject:
        // With the player at the origin, the agent at (3, 0, 0) and a distance of 5, the point is
        // (8, 0, 0). It is worked out afresh on each call, so it moves ahead of the agent.
        if (const Transform* player = fsm.GetClosestPlayer(objectFinder->GetTransforms()))
            return agent + math::Normalized(agent - player->position()) * stopFleeDistance;
        return agent;
    }
    return agent;
}

bool FleeState::Reason(Novras& fsm)
{
    const Vec3 agent = AgentPosition(fsm);
    if (!FleesFromPlayer())
    {
        const Transform* refuge = currentTarget.get();
        if (refuge && math::SqrDistance(agent, refuge->position()) < sqrDistanceToTargetThreshold)
        {
            // ChangeActiveState does nothing for a null or refusing state. False is returned even
            // then, and the arrival test runs again on the next call.
            fsm.ChangeActiveState(flightEndedState.get());
            return false;
        }
        return true;
    }
    const Transform* player = fsm.GetClosestPlayer(objectFinder->GetTransforms());
    // Direction mode ends here too, by distance from the player and not by distance covered. With
    // a limit of 5, a player 6 metres away gives 36 > 25 and ends the flight.
    if (player && math::SqrDistance(agent, player->position()) > sqrStopFleeDistance)
    {
        fsm.ChangeActiveState(flightEndedState.get());
        return false;
    }
    return true;
}

void FleeState::Action(Novras& fsm)
{
    // Fleeing from nobody has neither a way to go nor an end: stand and wait for a player.
    if (FleesFromPlayer() && !fsm.GetClosestPlayer(objectFinder->GetTransforms()))
    {
        standStill.Hold(fsm, rotationSpeed);
        return;
    }
    // Without this, the next wait for a player would send the agent back to the spot of the
    // previous one.
    standStill.Release();
    fsm.MoveAgent(GetNextMovement(fsm), movementSpeed, rotationSpeed, nullptr);
}

// Nothing to undo: Init releases the hold and, in tagged mode, rebuilds the refuge list on the
// next entry.
void FleeState::StateEnded(Novras& fsm) { (void)fsm; }

void FleeState::Describe(TypeBuilder<FleeState>& type)
{
    type.Base<BaseState>()
        .Field("fleeMode", &FleeState::fleeMode)
        .Field("fleeTargetTag", &FleeState::fleeTargetTag)
        .Field("fleeToTarget", &FleeState::fleeToTarget)
        .Field("fleeDirection", &FleeState::fleeDirection)
        .Field("flightEndedState", &FleeState::flightEndedState)
        .Field("distanceToTargetThreshold", &FleeState::distanceToTargetThreshold)
        .Field("stopFleeDistance", &FleeState::stopFleeDistance);
}
} // namespace ft
