/*
 * Runs a fight from entry to reload. Init resets the per-entry flags and settles how attacks are
 * timed; each Action then picks a target, turns and moves the agent, and checks either the
 * animation position or the interval clock. Both timings end in Attack, which sends the message
 * and counts. Once the count passes its limit, goingToReload holds back further attacks while a
 * routine waits for the clip and then changes state. StateEnded gives the clip player its stored
 * culling mode back.
 */
#include "ai/behaviours/AttackState.h"

#include "ai/behaviours/AttackData.h"
#include "ai/core/AIAnimationState.h"
#include "ai/core/MovementSupport.h"
#include "ai/core/Novras.h"
#include "engine/core/Log.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace ft
{
namespace
{
// Drops whole cycles from a running time, so 2.3 becomes 0.3.
float Fraction(float t) { return t - std::floor(t); }
} // namespace

void AttackState::OnCreate()
{
    // Agents have no skinned meshes of their own kind here: any renderer of the body tells whether
    // the agent is on screen.
    skinnedMeshRenderer = transform().root().gameObject().GetComponentInChildren<Renderer>();
    BaseState::OnCreate();
}

// Looks at the first entry only; an empty reference there counts as no entry, and out is left
// untouched on false.
bool AttackState::FirstAnimationName(std::string& out) const
{
    if (animationStates.empty())
        return false;
    const AIAnimationState* first = animationStates.front().get();
    if (!first)
        return false;
    out = first->name;
    return true;
}

// Looked up afresh on each call and not kept, because the player can disappear between frames;
// callers must handle null.
ClipState* AttackState::FirstAnimationClip()
{
    ClipPlayer* player = attackAnimation.get();
    std::string clipName;
    if (!player || !FirstAnimationName(clipName))
        return nullptr;
    return player->GetState(clipName);
}

void AttackState::Init(Novras& fsm)
{
    // Left true from an earlier reload, this flag would make Action return before any attack for
    // the whole of the new entry.
    goingToReload = false;
    curAnimPosition = 0.0f;
    previousSamplePosition = 0.0f;

    // Without inherited movement the agent is sent to its own transform at speed 0, so it stands
    // where it is until Action gives it a target.
    BaseState* previous = fsm.previousState();
    if (inheritPreviousStateMovement && previous)
        fsm.MoveAgent(previous->GetNextMovement(fsm), movementSpeed, rotationSpeed, nullptr);
    else
        fsm.MoveAgent(&AgentTransform(fsm), 0.0f, rotationSpeed);

    // Animation timing reads the first animation entry; without one there is nothing to time by,
    // so the designer is told once and the state attacks at intervals instead of never.
    std::string firstName;
    animationFallback = attackBasedOn == AttackMode::Animation && !FirstAnimationName(firstName);
    if (animationFallback && !warnedNoAnimationEntry)
    {
        warnedNoAnimationEntry = true;
        Log::Warning("Attack state '" + GetDisplayName() + "' of agent '" + fsm.gameObject().name +
                     "' has no first animation entry to time its attacks by; it attacks at intervals instead");
    }

    if (!TimedByAnimation())
    {
        intervalAttackTime = Now() + static_cast<double>(initialAttackTime);
        return;
    }
    attackAnimation = fsm.gameObject().GetComponentInChildren<ClipPlayer>();
    ClipPlayer* player = attackAnimation.get();
    ClipState* clip = player ? player->GetState(attackAnimName) : nullptr;
    if (clip)
    {
        // The old mode is saved before it is overwritten because StateEnded writes it back.
        // AlwaysAnimate keeps the clip's time running off screen, which HandleAnimationAttackMode
        // relies on when it reads the clip unseen.
        initialCullingType = player->cullingMode;
        player->cullingMode = ClipPlayer::CullingMode::AlwaysAnimate;
        // A clip without length would make the simulated cycle endless.
        animationLength = clip->length() > 0.0f ? clip->length() : 1.0f;
    }
    else
        animationLength = 1.0f;
}

bool AttackState::Reason(Novras& fsm)
{
    (void)fsm;
    return true;
}

Transform* AttackState::ChooseTarget(Novras& fsm)
{
    const auto& players = objectFinder->GetTransforms();
    if (findVisibleTargetsOnly)
        return fsm.GetClosestPlayerWithinSight(players, false, nullptr);
    return fsm.GetClosestPlayer(players);
}

void AttackState::Action(Novras& fsm)
{
    // Chosen again on every call, so the target can change from one attack to the next.
    Transform* chosen = ChooseTarget(fsm);
    target = chosen;
    if (!chosen)
    {
        // Returning here leaves lastKnownTarget at the last real target, while target itself is
        // already empty.
        fsm.ChangeActiveState(noTargetState.get());
        return;
    }
    lastKnownTarget = chosen;
    fsm.RotateAgent(chosen, rotationSpeed);

    if (inheritPreviousStateMovement)
    {
        // The previous state supplies both the destination and the speeds; if there is none, this
        // state stands in for it.
        BaseState* previous = fsm.previousState();
        BaseState& mover = previous ? *previous : *this;
        fsm.MoveAgent(mover.GetNextMovement(fsm), mover.movementSpeed, mover.rotationSpeed, chosen);
    }
    else
        fsm.MoveAgent(chosen, movementSpeed, rotationSpeed);

    // Tested after turning and moving, so an agent that is waiting to reload or has no receiver
    // still follows its target. Animation sampling stops here too.
    if (goingToReload || !scriptWithAttackMethod || methodName.empty())
        return;
    if (TimedByAnimation())
        HandleAnimationAttackMode(fsm, chosen);
    else if (Now() > intervalAttackTime)
    {
        Attack(fsm, chosen);
        // Counted from the moment of this attack, not from the planned time: with an interval of
        // 0.5, an attack due at 10.5 but made at 10.52 puts the next one after 11.02.
        intervalAttackTime = Now() + static_cast<double>(attackInterval);
    }
}

void AttackState::HandleAnimationAttackMode(Novras& fsm, Transform* attackTarget)
{
    // A body without a renderer counts as on screen, so its clip is still read.
    const Renderer* body = skinnedMeshRenderer.get();
    const bool onScreen = !body || body->isVisible();
    ClipPlayer* player = attackAnimation.get();
    const bool animatesUnseen = player && player->cullingMode == ClipPlayer::CullingMode::AlwaysAnimate;
    ClipState* clip = FirstAnimationClip();

    // The clip's own time is used only while it can be expected to advance. Otherwise the position
    // is carried on by hand: a frame of 0.02 seconds adds 0.01 for a clip of 2 seconds, and 0.02
    // when Init fell back to a length of 1.
    if ((onScreen || animatesUnseen) && clip)
        curAnimPosition = Fraction(clip->normalizedTime());
    else
        curAnimPosition = Fraction(curAnimPosition + Clock().deltaTime / animationLength);

    // A position below the previous one means the animation wrapped since the last frame.
    const float end = curAnimPosition + (previousSamplePosition > curAnimPosition ? 1.0f : 0.0f);
    // The old sample is copied before the next line replaces it. When the animation wraps from 0.9
    // to 0.1, end is 1.1, so an attack point of 0.95 falls inside the span.
    const float prev = previousSamplePosition;
    previousSamplePosition = curAnimPosition;
    // Half-open, so a sample landing exactly on the attack point counts for one frame only: with
    // both ends closed that cycle would attack twice (0.48 to 0.5, then 0.5 to 0.52).
    if (prev <= attackPoint && attackPoint < end)
        Attack(fsm, attackTarget);
}

void AttackState::Attack(Novras& fsm, Transform* attackTarget)
{
    if (Component* receiver = scriptWithAttackMethod.get())
        Messages::Send(receiver->gameObject(), methodName, MessageArg::Record(AttackData(&fsm, this, attackTarget)),
                       Receiver::Required);
    fsm.PlayAudio();

    ++attackCount;
    // With a limit of 10, the tenth attack leaves the count at 10 and passes; the eleventh makes
    // it 11 and starts the reload.
    if (attackCount > attacksBeforeReload)
    {
        attackCount = 0;
        goingToReload = true;
        // The routine gets a reference object and not the plain agent, since the agent may be gone
        // by the time the wait ends.
        StartRoutine(ChangeStateWhenAnimationFinished(ComponentRef<Novras>(&fsm)));
    }
}

Routine AttackState::ChangeStateWhenAnimationFinished(ComponentRef<Novras> fsm)
{
    // Remembered now so that the check after the wait can tell whether the agent is still in the
    // same state.
    const ComponentRef<BaseState> startedIn(fsm ? fsm->currentState() : nullptr);
    // If no clip can be found, as when Init never fetched a player, there is nothing to wait for
    // and control goes straight to the switch.
    if (FirstAnimationClip())
    {
        co_await NextFrame{};
        // The clip may go away with its player while we wait.
        while (ClipState* clip = FirstAnimationClip())
        {
            curAnimPosition = Fraction(clip->normalizedTime());
            // Both limits must be reached: an attack point of 0.5 ends the wait at 0.95, while one
            // of 0.98 extends it to 0.98.
            if (curAnimPosition >= 0.95f && curAnimPosition >= attackPoint)
                break;
            co_await NextFrame{};
        }
    }
    if (fsm && startedIn && fsm->currentState() == startedIn.get())
        fsm->ChangeActiveState(reloadState.get());
}

void AttackState::StateEnded(Novras& fsm)
{
    CooldownableState::StateEnded(fsm);
    if (ClipPlayer* player = attackAnimation.get())
        player->cullingMode = initialCullingType;
}

void AttackState::Describe(TypeBuilder<AttackState>& type)
{
    type.Base<CooldownableState>()
        .Field("attackDamage", &AttackState::attackDamage)
        .Field("plusOrMinusDamage", &AttackState::plusOrMinusDamage)
        .Field("findVisibleTargetsOnly", &AttackState::findVisibleTargetsOnly)
        .Field("attackAnimName", &AttackState::attackAnimName)
        .Field("attackPoint", &AttackState::attackPoint)
        .Field("inheritPreviousStateMovement", &AttackState::inheritPreviousStateMovement)
        .Field("scriptWithAttackMethod", &AttackState::scriptWithAttackMethod)
        .Field("methodName", &AttackState::methodName)
        .Field("attackBasedOn", &AttackState::attackBasedOn)
        .Field("initialAttackTime", &AttackState::initialAttackTime)
        .Field("attackInterval", &AttackState::attackInterval)
        .Field("attacksBeforeReload", &AttackState::attacksBeforeReload)
        .Field("attackCount", &AttackState::attackCount)
        .Field("reloadState", &AttackState::reloadState)
        .Field("noTargetState", &AttackState::noTargetState);
}
} // namespace ft
