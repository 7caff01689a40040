#pragma once
// The state base: entry, per-frame reasoning and action, exit, the state's own triggers, speeds,
// a random animation, sounds, item spawning and variable changes on entry. The controller (Novras)
// drives it: InitState on entry, HandleReason then HandleAction each frame, EndState on exit.
#include "ai/core/AIComponent.h"
#include "ai/core/TaggedObjectFinder.h"
#include "engine/math/Math.h"
#include "engine/scene/InlineVector.h"

#include <memory>
#include <string>
#include <vector>

namespace ft
{
class Novras;
class BaseTrigger;
class AIAnimationState;
class AIAnimationStates;
class AudioClip;

class BaseState : public AIComponent
{
public:
    enum class ItemSpawnMode
    {
        AIPosition,
        SpawnPoint,
        Transform
    };
    enum class ChangeVariableMode
    {
        ChangeTo,
        IncreaseBy,
        DecreaseBy
    };

    /// One sound of the state; the controller's PlayAudio picks one at random.
    struct Sound
    {
        /// Level data.
        AssetRef<AudioClip> audioClip;
        float audioVolume = 1.0f;
        float audioPitch = 1.0f;
        /// The pitch varies by up to this much either way.
        float audioPitchRandomness = 0.0f;
        bool loopAudio = false;
        static void Describe(TypeBuilder<Sound>& type);
    };

    /// A change to one of the agent's user variables, applied on entry.
    struct Variable
    {
        ChangeVariableMode changeVariableMode = ChangeVariableMode::ChangeTo;
        /// Position in the agent's `userVariables`.
        int selectedIndex = 0;
        float changingValue = 0.0f;
        static void Describe(TypeBuilder<Variable>& type);
    };

    // What the current state reads every frame comes first, next to the vtable pointer.
    /// The state's own triggers, evaluated in order while it is current. Level data. Most states
    /// have one, kept inside the state.
    InlineVector<ComponentRef<BaseTrigger>, 1> triggers;
    /// The finder of the state and its triggers; replaced by the agent's on entry unless it has
    /// custom tags. Its settings are level data.
    std::shared_ptr<TaggedObjectFinder> objectFinder = CreateObjectFinder();
    /// Speed a moving state passes to MoveAgent, units per second. Level data.
    float movementSpeed = 1.0f;
    /// Rotation speed a moving state passes to MoveAgent, degrees per second. Level data.
    float rotationSpeed = 360.0f;

protected:
    /// Seconds between the previous action (or entry) and the current action.
    float deltaTime = 0.0f;

private:
    double lastActionTime = 0.0;

public:
    /// Designer switch; the base does not consult it. Level data.
    bool isEnabled = true;
    /// Set when the state keeps a finder of its own (custom tags).
    bool ownsObjectFinder = false;
    /// The state's name, used by the controller's name lookups. Level data.
    std::string name;
    /// Designer link to the agent's animation catalogue; not read at run time. Level data.
    ComponentRef<AIAnimationStates> animationStatesComponent;
    /// Animations of this state; one is picked at random on entry. Level data.
    std::vector<ComponentRef<AIAnimationState>> animationStates = std::vector<ComponentRef<AIAnimationState>>(1);
    /// Sounds of this state. Level data.
    std::vector<Sound> sounds;
    /// Spawn items when the state is entered. Level data.
    bool spawnItemsOnStateEnter = false;
    /// Where exactly placed items go. Level data.
    ItemSpawnMode itemSpawnMode = ItemSpawnMode::AIPosition;
    /// World point for SpawnPoint mode. Level data.
    Vec3 itemSpawnPoint{0.0f};
    /// Transform whose position is used in Transform mode. Level data.
    TransformRef itemSpawnTfm;
    /// True: each item at the spawn point; false: scattered around the state's own object. Level data.
    bool exactPosition = false;
    /// Number of items: the smallest whole number not below it, when above 0. Level data.
    float totalAmount = 1.0f;
    /// Item templates; one is picked at random for each item. Level data.
    std::vector<ObjectRef> spawnableItems;
    /// Changes to the agent's user variables applied on entry. Level data.
    std::vector<Variable> variables;

    /// The entry protocol: timing, finder, triggers, Init, random animation, items, variables.
    virtual void InitState(Novras& fsm);
    /// Exit: runs StateEnded.
    void EndState(Novras& fsm) { StateEnded(fsm); }
    /// Per frame: refreshes the finder, evaluates the state's triggers (the first that fires ends
    /// the pass and returns false), otherwise asks Reason.
    bool HandleReason(Novras& fsm);
    /// Timing, then Action.
    virtual void HandleAction(Novras& fsm);
    /// The point a moving state heads for; the base stays where the agent is.
    virtual Vec3 GetNextMovement(Novras& fsm);
    /// True makes the controller turn the agent to its facing target each frame.
    virtual bool RotatesTowardTarget() { return false; }
    /// False refuses a switch to this state.
    virtual bool CanSwitchToState() { return true; }
    /// Asks the controller to play one of `animationStates`, picked at random.
    void PlayRandomAnimation(Novras& fsm);

    /// The state's text form is its name.
    const std::string& ToString() const { return name; }

    /// Creation step: binds and refreshes the own finder.
    void OnCreate() override;

    static void Describe(TypeBuilder<BaseState>& type);

protected:
    /// A new finder with its default settings. A subclass that wants another finder assigns it in
    /// its own constructor.
    static std::shared_ptr<TaggedObjectFinder> CreateObjectFinder() { return TaggedObjectFinder::Create(); }

    /// Whether entry plays a random animation.
    virtual bool playAnimation() const { return true; }
    /// The concrete state's entry.
    virtual void Init(Novras& fsm) = 0;
    /// Whether this frame's Action runs.
    virtual bool Reason(Novras& fsm) = 0;
    /// The per-frame work.
    virtual void Action(Novras& fsm) = 0;
    /// The concrete state's exit.
    virtual void StateEnded(Novras& fsm) = 0;

    /// Evaluates the state's triggers in order; true when one fired.
    bool CheckTriggers(Novras& fsm);

private:
    void AdoptObjectFinder(Novras& fsm);
    void InitTriggers(Novras& fsm);
    void SpawnItems(Novras& fsm);
    void ChangeVariables(Novras& fsm);
};
} // namespace ft
