#pragma once
// Fights a target through the game's own attack component: faces and follows the closest player
// and, when the attack point of its animation or its interval comes, sends `methodName` with an
// AttackData to `scriptWithAttackMethod`. After `attacksBeforeReload` + 1 attacks it waits for the
// animation to finish and switches to `reloadState`.
#include "ai/core/CooldownableState.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"

#include <string>

namespace ft
{
class Renderer;

class AttackState : public CooldownableState
{
public:
    enum class AttackMode
    {
        Animation,
        Interval
    };

    /// Base damage, health points; attack components read it through AttackData. Level data.
    float attackDamage = 10.0f;
    /// Damage spread either way, health points. Level data.
    float plusOrMinusDamage = 0.0f;
    /// True: only players the agent can see are targets; false: the closest player. Level data.
    bool findVisibleTargetsOnly = true;
    /// Clip whose length and culling mode the clip-player timing uses. Level data.
    std::string attackAnimName;
    /// Fraction of the attack animation (0..1) at which an attack lands. Level data.
    float attackPoint = 0.5f;
    /// Keep moving as the previous state did while attacking. Level data.
    bool inheritPreviousStateMovement = false;
    /// Receiver of the attack message. Level data.
    ComponentRef<Component> scriptWithAttackMethod;
    /// Message sent on each attack, with an AttackData. Level data.
    std::string methodName;
    /// Timing mode. Level data.
    AttackMode attackBasedOn = AttackMode::Animation;
    /// Seconds from entry to the first attack in Interval mode. Level data.
    float initialAttackTime = 0.5f;
    /// Seconds between attacks in Interval mode. Level data.
    float attackInterval = 0.5f;
    /// Attacks after which the agent reloads (the reload starts after one more). Level data.
    int attacksBeforeReload = 10;
    /// Attacks since the last reload; kept across entries of the state.
    int attackCount = 0;
    /// State entered to reload. Level data.
    ComponentRef<BaseState> reloadState;
    /// State entered when no target is found. Level data.
    ComponentRef<BaseState> noTargetState;

    std::string DefaultDisplayName() const override { return "Attack"; }
    /// The last target the state had; never cleared.
    Transform* GetLastKnownTarget() const { return lastKnownTarget.get(); }

    /// Creation step: finds the renderer that tells whether the agent is on screen.
    void OnCreate() override;

    static void Describe(TypeBuilder<AttackState>& type);

protected:
    void Init(Novras& fsm) override;
    bool Reason(Novras& fsm) override;
    void Action(Novras& fsm) override;
    void StateEnded(Novras& fsm) override;

    /// Lands one attack per animation cycle, in the frame the animation passes `attackPoint`.
    virtual void HandleAnimationAttackMode(Novras& fsm, Transform* attackTarget);
    /// Scale for attack thresholds; 1 here.
    virtual float GetThresholdMultiplier() { return 1.0f; }
    /// Sends the attack message, plays the state's sound and counts towards the reload.
    virtual void Attack(Novras& fsm, Transform* attackTarget);
    /// The reload: waits for the attack animation to end, then switches to `reloadState` unless the
    /// agent has moved on meanwhile. Runs on this component, so it outlives the state's exit.
    virtual Routine ChangeStateWhenAnimationFinished(ComponentRef<Novras> fsm);

    /// Name of the first animation entry; false when the state has none.
    bool FirstAnimationName(std::string& out) const;
    /// Whether attacks are timed by the animation this entry (Animation mode with an entry to read).
    bool TimedByAnimation() const { return attackBasedOn == AttackMode::Animation && !animationFallback; }

    /// Position sampled the frame before (0..1).
    float previousSamplePosition = 0.0f;

private:
    Transform* ChooseTarget(Novras& fsm);
    /// The clip of the first animation entry on the agent's clip player, or none.
    ClipState* FirstAnimationClip();

    TransformRef target;
    TransformRef lastKnownTarget;
    double intervalAttackTime = 0.0;
    ComponentRef<ClipPlayer> attackAnimation;
    ClipPlayer::CullingMode initialCullingType = ClipPlayer::CullingMode::AlwaysAnimate;
    float animationLength = 0.0f;
    float curAnimPosition = 0.0f;
    ComponentRef<Renderer> skinnedMeshRenderer;
    bool goingToReload = false;
    /// Animation mode without a first animation entry: timed by interval instead.
    bool animationFallback = false;
    bool warnedNoAnimationEntry = false;
};
} // namespace ft
