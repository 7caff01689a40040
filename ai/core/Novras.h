#pragma once
// Runs one enemy: its states and global triggers, health and damage, the closest-player and sight
// queries, movement through the navigation agent (or an external mover), facing, animation
// requests, state sounds and the agent's named variables. Every state and trigger operation gets
// this controller as `fsm`.
#include "ai/core/AIComponent.h"
#include "ai/core/NovraVariable.h"
#include "ai/core/TaggedObjectFinder.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/Callback.h"

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace ft
{
class BaseState;
class BaseTrigger;
class AIAnimationState;
class AIAnimationStates;
class ExplainLog;
class NavAgent;
class PhysicsWorld;

class Novras : public AIComponent
{
    // What every agent reads every frame comes first, on the cache lines after the vtable pointer:
    // with thousands of agents each further line is a wait on memory.
    bool active = false;
    bool warnedNoState = false;
    bool navRequested = false;
    bool navRequestOk = false;
    Vec3 thisPos{0.0f};
    Vec3 destination{0.0f};
    Vec3 requestedDestination{0.0f};
    long navAskedFrame = 0; // the frame of the last path request, for spacing out retries
    long navCheckFrame = 0; // the next frame the path asked for is looked at for a retry
    ComponentRef<BaseState> current;
    ComponentRef<NavAgent> navMeshAgent;
    mutable PhysicsWorld* physics = nullptr; // the scene's, made on the first line test
    long sightLines = 0, clearSightLines = 0;

protected:
    Vec3 targetRotationPoint{0.0f};
    float rotationSpeed = 0.0f;

public:
    /// Frames between two requests for a path that could not be had (a retry, not a new target).
    static constexpr long navRetryFrames = 10;

    Novras();
    ~Novras() override;

    // --- Designer settings (level data) and shared run-time state --------------------------------

    /// The agent's own transform; the controller's own when unset. Level data.
    TransformRef aiTransform;
    /// The agent's eye: origin of sight lines, its forward is the look direction. Level data, else
    /// created on creation.
    TransformRef sightTransform;
    /// Global triggers, evaluated every frame whatever the current state. Level data.
    std::vector<ComponentRef<BaseTrigger>> triggers;
    /// The agent's shared target finder, lent to states and triggers without one of their own. Its
    /// settings are level data.
    std::shared_ptr<TaggedObjectFinder> objectFinder = CreateObjectFinder();
    /// Layers whose colliders block sight and facing lines. Level data.
    int raycastLayers = -1;
    /// Full field-of-view angle, degrees. Level data.
    float sightFOV = 180.0f;
    /// Sight range, world units. Level data.
    float sightDistance = 50.0f;
    /// Random fall-off of sight towards the edge of the field of view. Level data.
    bool useSightFalloff = true;
    /// Flattens the steering direction to the horizontal plane. Level data.
    bool keepAgentUpright = true;
    /// Set while the agent defends; the controller itself never reads it.
    bool isDefending = false;
    /// True when the designer supplies `sightTransform`. Level data.
    bool useSightTransform = false;
    /// When set, receives every movement request: (target point, target speed, rotation speed).
    CallbackList<Vec3, float, float> externalMove;
    /// State entered before the first update. Level data.
    ComponentRef<BaseState> initialState;
    /// All states of the agent, in designer order. Level data.
    std::vector<ComponentRef<BaseState>> states;
    /// Eye offset in the agent's local frame. Level data.
    Vec3 eyePosition{0.0f, 1.5f, 0.0f};
    /// Current health; never clamped. Level data.
    float health = 100.0f;
    /// Full health as the designer sets it; nothing clamps to it. Level data.
    float maxHealth = 100.0f;
    /// The object that carries the state and trigger components. Level data.
    ObjectRef statesGameObject;
    /// Receiver of animation requests by message. Level data.
    ComponentRef<Component> animationCallbackComponent;
    /// Method name invoked on that receiver. Level data.
    std::string animationCallbackMethodName;
    /// The animation catalogue on the object of `aiTransform`; looked up on creation. Level data.
    ComponentRef<AIAnimationStates> animationStates;
    /// Enables the warning written when a facing line is blocked. Level data.
    bool showDebugMessages = true;
    /// The agent's named variables, in designer order. Level data.
    std::vector<NovraVariable> userVariables;
    /// A target seen in the last moment stays seen out to this distance (above sightDistance; 0:
    /// off), so a guard does not lose a player who steps just past the edge. Level data.
    float loseSightDistance = 0.0f;
    /// With the fall-off on, sight builds awareness at this rate per second (full in the middle of the
    /// view, none at its edge) instead of rolling each frame, and the target is noticed once it
    /// reaches a level drawn when it starts: the same chances at any frame rate. 0: off. Level data.
    float awarenessRate = 0.0f;
    /// After losing sight the agent walks to where it last saw the target before giving up. Level data.
    bool searchLastKnownPosition = false;

    /// After every completed switch: (new state, previous state).
    CallbackList<BaseState*, BaseState*> onStateChanged;
    /// When set, receives every animation request instead of the message receiver.
    CallbackList<AIAnimationState*> onPlayAnimation;

    bool isActive() const { return active; }
    /// Sight lines cast towards players so far, and those that reached them (for profiling).
    long sightLineCount() const { return sightLines; }
    long clearSightLineCount() const { return clearSightLines; }
    BaseState* currentState() const;
    BaseState* previousState() const;
    int stateCount() const { return static_cast<int>(states.size()); }
    /// The explain log found on start; null when none exists.
    ExplainLog* explainLog() const { return explain; }
    /// The fall-off draw of the last sighting (-1 when none was drawn).
    float lastSightRoll() const { return sightRoll; }
    /// Awareness of the target now, 0 to 1 (with awarenessRate), and the level that notices it.
    float awarenessLevel() const;
    float awarenessNeeded() const { return noticeLevel; }
    /// Where a target was last seen (kept with loseSightDistance or searchLastKnownPosition), and when.
    const Vec3& lastKnownPosition() const { return lastSeenPosition; }
    double lastSeenAt() const { return lastSeenTime; }
    bool HasLastKnownPosition() const { return lastSeenTime > -1.0e8; }
    /// A target was seen this frame or the one before (kept as for lastKnownPosition).
    bool SawTargetJustNow() const;
    /// Last point passed to MoveAgent.
    const Vec3& currentDestination() const { return destination; }

    // --- State control and lookup ---------------------------------------------------------------

    /// The switch protocol: refuses none and cooling-down states; otherwise ends the current state,
    /// enters the new one, re-initialises the global triggers and raises onStateChanged.
    void ChangeActiveState(BaseState* newState);
    /// The first state named `stateName` (exact match); nothing when none matches.
    void ChangeActiveStateByName(std::string_view stateName);
    void ChangeActiveStateByIndex(int index);
    std::vector<ComponentRef<BaseState>>& GetAllStates() { return states; }
    BaseState* GetStateByIndex(int index) const;
    BaseState* GetStateByName(std::string_view stateName) const;
    /// The first state whose class is exactly `type`.
    BaseState* GetState(const std::type_info& type) const;
    std::vector<BaseState*> GetStates(const std::type_info& type) const;
    /// The first state that is a T or derives from it.
    template <typename T> T* GetState() const
    {
        for (const ComponentRef<BaseState>& s : states)
            if (T* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }
    template <typename T> std::vector<T*> GetStates() const
    {
        std::vector<T*> out;
        for (const ComponentRef<BaseState>& s : states)
            if (T* t = dynamic_cast<T*>(s.get()))
                out.push_back(t);
        return out;
    }
    /// Replaces the list; no state is ended or entered.
    void ReplaceAllStates(std::vector<ComponentRef<BaseState>> newStates) { states = std::move(newStates); }
    void ReplaceStateAtIndex(BaseState* newState, int index);
    void SetActive(bool isActiveNow) { active = isActiveNow; }

    // --- Health and damage ----------------------------------------------------------------------

    float GetHealthValue() const { return health; }
    void SetHealthValue(float healthAmount) { health = healthAmount; }
    void AddHealthValue(float healthAmount) { health += healthAmount; }
    void SubtractHealthValue(float healthAmount) { health -= healthAmount; }
    /// A hit: counts only through the agent's got-hit state, scaled by the damage multiplier. Also
    /// the receiver of the "Damage" message.
    void Damage(float damage);
    void GotHit(float damage) { Damage(damage); }
    virtual void SetDamageMultiplier(float newDamageMultiplier) { damageMultiplier = newDamageMultiplier; }
    virtual float GetDamageMultiplier() const { return damageMultiplier; }

    // --- Players and sight ----------------------------------------------------------------------

    /// The player nearest to the agent (the earlier one on equal distances), or none.
    Transform* GetClosestPlayer(std::span<const TransformRef> playerTransforms) const;
    Transform* GetClosestPlayer(std::span<const TransformRef> playerTransforms, float& squareDistance) const;
    /// The nearest player within sight, without the random fall-off.
    Transform* GetClosestPlayerWithinSight(std::span<const TransformRef> playerTransforms);
    Transform* GetClosestPlayerWithinSight(std::span<const TransformRef> playerTransforms, bool includeSightFalloff,
                                           Transform* sightTransformOverride);
    /// Within sightDistance, inside half of sightFOV, past the fall-off and with a clear line from
    /// the eye; on equal distances the later player wins.
    Transform* GetClosestPlayerWithinSight(std::span<const TransformRef> playerTransforms, float& squareDistance,
                                           bool includeSightFalloff, Transform* sightTransformOverride);
    Vec3 GetSightPosition(Transform* sightTransformOverride) const;
    Vec3 GetSightDirection(Transform* sightTransformOverride) const;

    // --- Movement, facing, presentation ---------------------------------------------------------

    /// Faces `target` and moves to its position.
    void MoveAgent(Transform* target, float targetSpeed, float rotationSpeedNow);
    /// Moves through the navigation agent (steering the body by its velocity) and the external mover.
    void MoveAgent(const Vec3& targetPoint, float targetSpeed, float rotationSpeedNow,
                   Transform* rotationTargetOverride);
    /// Remembers a facing target; the facing step turns to it while the state asks for it.
    void RotateAgent(Transform* target, float rotationSpeedNow);
    void PlayAnimation(AIAnimationState* animState);
    /// Plays one of the current state's sounds, picked at random.
    void PlayAudio();
    std::vector<std::string> GetVariableNames() const;

    // --- Engine hooks ---------------------------------------------------------------------------

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    static void Describe(TypeBuilder<Novras>& type);

protected:
    static std::shared_ptr<TaggedObjectFinder> CreateObjectFinder() { return TaggedObjectFinder::Create(); }
    /// The facing step: a yaw-only snap towards the facing point.
    virtual void RotateAgent();

    /// Factor applied to every incoming damage amount.
    float damageMultiplier = 1.0f;
    TransformRef lastKnownRotationTarget;

private:
    void InitGlobalTriggers();
    /// True when a line from `from` to `to` first hits a collider on neither `allowed` nor `alsoAllowed`.
    bool LineBlocked(const Vec3& from, const Vec3& to, const Transform* allowed, const Transform* alsoAllowed,
                     std::string* blockerName) const;
    Transform* AgentTransform() const;

    ComponentRef<BaseState> previous;
    mutable std::vector<RaycastHit> lineHits;
    ExplainLog* explain = nullptr;
    float sightRoll = -1.0f;
    /// Builds awareness once per frame for a target in view with a clear line, `edge` from 0 in the
    /// middle of the view to 1 at its edge; true once the target is noticed.
    bool BuildAwareness(float edge);
    float awareness = 0.0f;
    float noticeLevel = 1.0f;
    double awarenessTime = -1.0;
    double lastSeenTime = -1.0e9;
    Vec3 lastSeenPosition{0.0f};
};
} // namespace ft
