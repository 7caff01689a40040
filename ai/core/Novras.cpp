#include "ai/core/Novras.h"

#include "ai/core/AIAnimationState.h"
#include "ai/core/AIAnimationStates.h"
#include "ai/core/BaseState.h"
#include "ai/core/BaseTrigger.h"
#include "ai/core/CooldownableState.h"
#include "ai/core/ExplainLog.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/Random.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Messages.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ft
{
namespace
{
constexpr float infinity = std::numeric_limits<float>::infinity();

// Unsigned angle in degrees, through atan2 in double precision: exact at the boundaries that
// designers type (45, 90 degrees), where acos of a rounded cosine is not.
float AngleBetween(const Vec3& a, const Vec3& b)
{
    const double ax = a.x, ay = a.y, az = a.z, bx = b.x, by = b.y, bz = b.z;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double dot = ax * bx + ay * by + az * bz;
    if (cross == 0.0 && dot == 0.0)
        return 0.0f; // a zero vector: straight ahead
    return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
}
} // namespace

Novras::Novras() = default;
Novras::~Novras() = default;

BaseState* Novras::currentState() const { return current.get(); }
BaseState* Novras::previousState() const { return previous.get(); }

Transform* Novras::AgentTransform() const
{
    Transform* t = aiTransform.get();
    return t ? t : &transform();
}

// --- Lifecycle -----------------------------------------------------------------------------------

void Novras::OnCreate()
{
    if (!aiTransform)
        aiTransform = &transform();
    GameObject& agentObject = aiTransform->gameObject();
    animationStates = agentObject.GetComponent<AIAnimationStates>();
    navMeshAgent = agentObject.GetComponent<NavAgent>();
    objectFinder->Bind(scene());
    objectFinder->CacheTransforms(CachePoint::Awake);
    InitGlobalTriggers();
    if (!useSightTransform || !sightTransform)
    {
        GameObject& eye = scene().CreateObject("Sight Transform", aiTransform.get());
        eye.transform().SetLocalRotation(math::identity);
        eye.transform().SetLocalPosition(eyePosition);
        sightTransform = &eye.transform();
        useSightTransform = false;
    }
    destination = aiTransform->position();
    active = true;
}

void Novras::OnStart()
{
    explain = engine().FindService<ExplainLog>();
    if (!initialState)
    {
        Log::Warning("Agent '" + gameObject().name + "' has no initial state; it stays idle");
        warnedNoState = true;
    }
    ChangeActiveState(initialState.get());
}

void Novras::OnUpdate(float dt)
{
    (void)dt;
    if (!active || Clock().timeScale <= 0.0f)
        return;
    BaseState* state = current.get();
    if (!state)
    {
        if (!warnedNoState)
            Log::Warning("Agent '" + gameObject().name + "' has no current state; it stays idle");
        warnedNoState = true;
        return;
    }
    objectFinder->CacheTransforms(CachePoint::EveryFrame);
    if (state->RotatesTowardTarget())
        RotateAgent();
    thisPos = AgentTransform()->position();
    // All global triggers, in order and without early exit: each one that fires makes its own
    // transition, so the last accepting one stands.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (BaseTrigger* t = triggers[i].get())
            t->HandleEvaluate(*this);
    state = current.get();
    if (state && state->HandleReason(*this))
        state->HandleAction(*this);
}

// --- State control -------------------------------------------------------------------------------

void Novras::InitGlobalTriggers()
{
    for (size_t i = 0; i < triggers.size(); ++i)
        if (BaseTrigger* t = triggers[i].get())
            t->HandleInit(*this, objectFinder);
}

void Novras::ChangeActiveState(BaseState* newState)
{
    if (!newState || !newState->CanSwitchToState())
        return;
    objectFinder->CacheTransforms(CachePoint::StateChanged);
    BaseState* left = current.get();
    // Before the entry, which may switch again: the cause is this switch's, and the log keeps order.
    if (explain)
        explain->Record(*this, left, newState);
    // A state entered again while it is current keeps the state it first interrupted: a got-hit
    // state hit twice in a row would otherwise become its own previous state and "return" to
    // itself for ever.
    if (left != newState)
        previous = left;
    if (left)
        left->EndState(*this);
    current = newState;
    newState->InitState(*this);
    InitGlobalTriggers();
    // With the state that was left for this switch, even when the entry itself switched on.
    if (onStateChanged)
        onStateChanged.Raise(newState, left);
}

void Novras::ChangeActiveStateByName(std::string_view stateName)
{
    if (BaseState* s = GetStateByName(stateName))
        ChangeActiveState(s);
}

void Novras::ChangeActiveStateByIndex(int index)
{
    if (BaseState* s = GetStateByIndex(index))
        ChangeActiveState(s);
}

BaseState* Novras::GetStateByIndex(int index) const
{
    if (index < 0 || index >= stateCount())
        return nullptr;
    return states[static_cast<size_t>(index)].get();
}

BaseState* Novras::GetStateByName(std::string_view stateName) const
{
    for (const ComponentRef<BaseState>& s : states)
        if (BaseState* state = s.get(); state && state->name == stateName)
            return state;
    return nullptr;
}

BaseState* Novras::GetState(const std::type_info& type) const
{
    for (const ComponentRef<BaseState>& s : states)
        if (BaseState* state = s.get(); state && typeid(*state) == type)
            return state;
    return nullptr;
}

std::vector<BaseState*> Novras::GetStates(const std::type_info& type) const
{
    std::vector<BaseState*> out;
    for (const ComponentRef<BaseState>& s : states)
        if (BaseState* state = s.get(); state && typeid(*state) == type)
            out.push_back(state);
    return out;
}

void Novras::ReplaceStateAtIndex(BaseState* newState, int index)
{
    if (index >= 0 && index < stateCount())
        states[static_cast<size_t>(index)] = newState;
}

// --- Damage --------------------------------------------------------------------------------------

void Novras::Damage(float damage)
{
    HitReactionState* gotHit = GetState<HitReactionState>();
    if (!gotHit || !gotHit->CanGetHit(*this))
        return;
    const float amount = GetDamageMultiplier() * damage;
    health -= amount;
    Log::Info("Got " + FormatNumber(amount) + " damage");
    if (gotHit->CoolDownFinished())
        ChangeActiveState(gotHit);
}

// --- Players and sight ---------------------------------------------------------------------------

Transform* Novras::GetClosestPlayer(std::span<const TransformRef> playerTransforms) const
{
    float ignored = 0.0f;
    return GetClosestPlayer(playerTransforms, ignored);
}

Transform* Novras::GetClosestPlayer(std::span<const TransformRef> playerTransforms, float& squareDistance) const
{
    squareDistance = infinity;
    Transform* best = nullptr;
    for (const TransformRef& ref : playerTransforms)
    {
        Transform* player = ref.get();
        if (!player)
            continue;
        const float d = math::SqrDistance(player->position(), thisPos);
        if (d < squareDistance)
        {
            best = player;
            squareDistance = d;
        }
    }
    return best;
}

Transform* Novras::GetClosestPlayerWithinSight(std::span<const TransformRef> playerTransforms)
{
    float ignored = 0.0f;
    return GetClosestPlayerWithinSight(playerTransforms, ignored, false, nullptr);
}

Transform* Novras::GetClosestPlayerWithinSight(std::span<const TransformRef> playerTransforms,
                                               bool includeSightFalloff, Transform* sightTransformOverride)
{
    float ignored = 0.0f;
    return GetClosestPlayerWithinSight(playerTransforms, ignored, includeSightFalloff, sightTransformOverride);
}

Transform* Novras::GetClosestPlayerWithinSight(std::span<const TransformRef> playerTransforms, float& squareDistance,
                                               bool includeSightFalloff, Transform* sightTransformOverride)
{
    Transform* eye = sightTransformOverride ? sightTransformOverride : sightTransform.get();
    squareDistance = infinity;
    // A target seen a moment ago is followed out to the wider radius, when there is one.
    const float range =
        loseSightDistance > sightDistance && SawTargetJustNow() ? loseSightDistance : sightDistance;
    const float maximum = range * range;
    const float halfFov = sightFOV * 0.5f;
    Transform* best = nullptr;
    Transform* self = AgentTransform();
    // The eye's pose is read once per query, and only when a player gets that far.
    bool eyeRead = false;
    Vec3 lookDirection(0.0f), origin(0.0f);
    for (const TransformRef& ref : playerTransforms)
    {
        Transform* player = ref.get();
        if (!player)
            continue;
        const Vec3 playerPos = player->position();
        const Vec3 toPlayer = playerPos - thisPos;
        const float d = math::SqrMagnitude(toPlayer);
        if (!(d < maximum))
            continue;
        if (best && d > squareDistance)
            continue;
        if (!eyeRead)
        {
            lookDirection = GetSightDirection(eye);
            origin = GetSightPosition(eye);
            eyeRead = true;
        }
        const bool falloff = useSightFalloff && includeSightFalloff;
        const bool building = falloff && awarenessRate > 0.0f;
        // Clearly either side of 90 degrees the sign of the dot product decides, without the angle.
        const float dot = glm::dot(toPlayer, lookDirection);
        const bool decided = !falloff && ((halfFov >= 90.0f && dot > 0.0f) || (halfFov <= 90.0f && dot < 0.0f));
        const float angle = decided ? (dot > 0.0f ? 0.0f : 180.0f) : AngleBetween(toPlayer, lookDirection);
        if (!(angle < halfFov))
            continue;
        float roll = -1.0f;
        if (falloff && !building)
        {
            const float chance = halfFov > 0.0f ? math::Clamp01(angle / halfFov) : 0.0f;
            roll = Random::Value();
            if (roll < chance)
                continue;
        }
        ++sightLines;
        if (LineBlocked(origin, playerPos, player, self, nullptr))
            continue;
        ++clearSightLines;
        if (building && !BuildAwareness(halfFov > 0.0f ? math::Clamp01(angle / halfFov) : 0.0f))
            continue;
        if (loseSightDistance > 0.0f || searchLastKnownPosition)
        {
            lastSeenTime = Now();
            lastSeenPosition = playerPos;
        }
        best = player;
        squareDistance = d;
        sightRoll = roll;
    }
    return best;
}

bool Novras::SawTargetJustNow() const
{
    // This frame or the previous one: the query runs once a frame, a fall-off miss aside.
    return Now() - lastSeenTime <= 2.5 * static_cast<double>(Clock().deltaTime);
}

bool Novras::BuildAwareness(float edge)
{
    const double now = Now();
    if (awarenessTime != now)
    {
        const double dt = static_cast<double>(Clock().deltaTime);
        // Frames without a view of the target let awareness fall again at the same rate.
        const double away = awarenessTime < 0.0 ? 0.0 : now - awarenessTime - dt;
        if (away > 1e-6)
            awareness = std::max(0.0f, awareness - awarenessRate * static_cast<float>(away));
        if (awareness <= 0.0f)
            noticeLevel = Random::Value(); // a new look: how much it takes this time
        awareness = std::min(1.0f, awareness + awarenessRate * (1.0f - edge) * static_cast<float>(dt));
        awarenessTime = now;
    }
    return awareness >= noticeLevel;
}

float Novras::awarenessLevel() const
{
    if (awarenessTime < 0.0)
        return 0.0f;
    const double away = Now() - awarenessTime - static_cast<double>(Clock().deltaTime);
    return away > 1e-6 ? std::max(0.0f, awareness - awarenessRate * static_cast<float>(away)) : awareness;
}

Vec3 Novras::GetSightPosition(Transform* sightTransformOverride) const
{
    if (sightTransformOverride)
        return sightTransformOverride->position();
    if (Transform* eye = sightTransform.get())
        return eye->position();
    return AgentTransform()->TransformPoint(eyePosition);
}

Vec3 Novras::GetSightDirection(Transform* sightTransformOverride) const
{
    if (sightTransformOverride)
        return sightTransformOverride->forward();
    if (Transform* eye = sightTransform.get())
        return eye->forward();
    return AgentTransform()->forward();
}

bool Novras::LineBlocked(const Vec3& from, const Vec3& to, const Transform* allowed, const Transform* alsoAllowed,
                         std::string* blockerName) const
{
    if (!physics)
        physics = &Physics::World(scene());
    const auto mask = static_cast<uint32_t>(raycastLayers);
    RaycastHit hit;
    if (!physics->Linecast(from, to, hit, mask))
        return false;
    if (hit.transform == allowed)
        return false;
    if (hit.transform == alsoAllowed)
    {
        // The agent's own body is no cover: look past it for what the line meets next. Rare (only
        // lines that pass through the agent), so the full cast runs only then.
        const Vec3 line = to - from;
        physics->RaycastAll(from, line, lineHits, math::Magnitude(line), mask);
        for (const RaycastHit& h : lineHits)
        {
            if (h.transform == alsoAllowed)
                continue;
            if (h.transform == allowed)
                return false;
            if (blockerName && h.transform)
                *blockerName = h.transform->gameObject().name;
            return true;
        }
        return false;
    }
    if (blockerName && hit.transform)
        *blockerName = hit.transform->gameObject().name;
    return true;
}

// --- Movement and facing -------------------------------------------------------------------------

void Novras::MoveAgent(Transform* target, float targetSpeed, float rotationSpeedNow)
{
    if (!target)
        return;
    RotateAgent(target, rotationSpeedNow);
    MoveAgent(target->position(), targetSpeed, rotationSpeedNow, target);
}

void Novras::MoveAgent(const Vec3& targetPoint, float targetSpeed, float rotationSpeedNow,
                       Transform* rotationTargetOverride)
{
    destination = targetPoint;
    targetRotationPoint = targetPoint;
    rotationSpeed = rotationSpeedNow;
    NavAgent* nav = navMeshAgent.get();
    if (nav && nav->isActiveAndEnabled())
    {
        const Vec3 velocity = nav->velocity();
        const float speed = math::Magnitude(velocity);
        const float speedRatio = targetSpeed != 0.0f ? math::Clamp01(speed / targetSpeed) : 0.0f;
        nav->speed = targetSpeed;
        nav->angularSpeed = 0.0f; // the controller turns the body, never the navigation agent
        // A new path when the destination changes or the agent has dropped the one asked for. A
        // request that failed (off the mesh, no mesh yet) or whose search found no way is asked again,
        // but only every few frames, so a hopeless target costs little; a rebuilt mesh is picked up.
        const long frame = Clock().frameCount;
        bool ask = !navRequested || targetPoint != requestedDestination;
        if (!ask && navRequestOk && nav->destination() != targetPoint)
            ask = true; // dropped: the agent forgot its destination
        // The path is looked at only every few frames too: a walking agent's path is almost always
        // good, and reading its state is another wait on memory per agent and frame.
        if (!ask && frame - navAskedFrame >= navRetryFrames && frame >= navCheckFrame)
        {
            navCheckFrame = frame + navRetryFrames;
            ask = !navRequestOk || (!nav->pathPending() && nav->pathStatus() == NavPath::Invalid);
        }
        if (ask)
        {
            navRequestOk = nav->SetDestination(targetPoint);
            requestedDestination = targetPoint;
            navRequested = true;
            navAskedFrame = frame;
            navCheckFrame = frame + navRetryFrames;
        }
        Transform* self = AgentTransform();
        Vec3 dir = velocity;
        if (rotationTargetOverride)
            dir = math::Normalized(rotationTargetOverride->position() - self->position());
        if (keepAgentUpright)
        {
            dir.y = 0.0f;
            dir = math::Normalized(dir) * speed;
        }
        const Vec3 forward = self->forward();
        const Vec3 across = glm::cross(forward, dir);
        const float dirLength2 = math::SqrMagnitude(dir);
        // Facing its way already (the sine of the angle left is rounding in the pose): the pose stays
        // untouched, and with it the world matrices of everything the body carries.
        const bool facing = math::SqrMagnitude(across) <= 1e-10f * dirLength2 && glm::dot(forward, dir) > 0.0f;
        if (!facing)
        {
            const float rate = Clock().deltaTime * rotationSpeedNow * speedRatio;
            Vec3 turn = across * rate;
            // The step is speed x sin(angle left) x rate degrees: above 180 / pi degrees per unit of
            // speed x rate it would swing past the way the agent walks, further each frame. It stops on it.
            if (dirLength2 * rate * rate > (180.0f / math::pi) * (180.0f / math::pi))
            {
                const float step = math::Magnitude(turn);
                const float left = AngleBetween(forward, dir);
                if (step > left)
                    turn *= left / step;
            }
            if (math::SqrMagnitude(turn) > 1e-12f) // a still agent keeps its pose untouched
                self->Rotate(turn, Space::Self);
        }
    }
    if (externalMove)
        externalMove.Raise(targetPoint, targetSpeed, rotationSpeedNow);
}

void Novras::RotateAgent(Transform* target, float rotationSpeedNow)
{
    if (target)
        targetRotationPoint = target->position();
    lastKnownRotationTarget = target;
    rotationSpeed = rotationSpeedNow;
}

void Novras::RotateAgent()
{
    Transform* self = AgentTransform();
    if (Transform* target = lastKnownRotationTarget.get())
    {
        const Vec3 targetPos = target->position();
        std::string blocker;
        if (LineBlocked(GetSightPosition(sightTransform.get()), targetPos, target, nullptr,
                        showDebugMessages ? &blocker : nullptr))
        {
            if (showDebugMessages)
                Log::Warning("Can't rotate toward target. The object '" + blocker + "' is in the way of '" +
                             target->gameObject().name + "'.");
            lastKnownRotationTarget = nullptr;
        }
        else
            targetRotationPoint = targetPos;
    }
    const Vec3 selfPos = self->position();
    targetRotationPoint.y = selfPos.y;
    // Facing one's own position has no direction; keep the current facing then.
    if (math::SqrDistance(targetRotationPoint, selfPos) > 0.0f)
        self->LookAt(targetRotationPoint, math::up);
}

// --- Presentation --------------------------------------------------------------------------------

void Novras::PlayAnimation(AIAnimationState* animState)
{
    if (onPlayAnimation)
    {
        onPlayAnimation.Raise(animState);
        return;
    }
    Component* receiver = animationCallbackComponent.get();
    if (receiver && animState && !animationCallbackMethodName.empty())
        Messages::Send(receiver->gameObject(), animationCallbackMethodName,
                       MessageArg(static_cast<const Component*>(animState)), Receiver::Required);
}

void Novras::PlayAudio()
{
    BaseState* state = current.get();
    if (!state || state->sounds.empty())
        return;
    AudioSource* source = GetComponent<AudioSource>();
    if (!source)
        source = &gameObject().AddComponent<AudioSource>();
    const int index = Random::Range(0, static_cast<int>(state->sounds.size()));
    const BaseState::Sound& sound = state->sounds[static_cast<size_t>(index)];
    source->loop = sound.loopAudio;
    source->volume = sound.audioVolume;
    source->pitch = sound.audioPitch + 2.0f * sound.audioPitchRandomness * (Random::Value() - 0.5f);
    source->clip = sound.audioClip;
    source->Play();
}

std::vector<std::string> Novras::GetVariableNames() const
{
    std::vector<std::string> names;
    names.reserve(userVariables.size());
    for (const NovraVariable& v : userVariables)
        names.push_back(v.name);
    return names;
}

void Novras::Describe(TypeBuilder<Novras>& type)
{
    type.Base<AIComponent>()
        .Field("isDefending", &Novras::isDefending)
        .Field("aiTransform", &Novras::aiTransform)
        .Field("useSightTransform", &Novras::useSightTransform)
        .Field("sightTransform", &Novras::sightTransform)
        .Field("initialState", &Novras::initialState)
        .Field("states", &Novras::states)
        .Field("triggers", &Novras::triggers)
        .Field("objectFinder", &Novras::objectFinder)
        .Field("raycastLayers", &Novras::raycastLayers)
        .Field("useSightFalloff", &Novras::useSightFalloff)
        .Field("sightFOV", &Novras::sightFOV)
        .Field("sightDistance", &Novras::sightDistance)
        .Field("eyePosition", &Novras::eyePosition)
        .Field("keepAgentUpright", &Novras::keepAgentUpright)
        .Field("health", &Novras::health)
        .Field("maxHealth", &Novras::maxHealth)
        .Field("statesGameObject", &Novras::statesGameObject)
        .Field("animationCallbackComponent", &Novras::animationCallbackComponent)
        .Field("animationCallbackMethodName", &Novras::animationCallbackMethodName)
        .Field("animationStates", &Novras::animationStates)
        .Field("showDebugMessages", &Novras::showDebugMessages)
        .Field("userVariables", &Novras::userVariables)
        .Field("loseSightDistance", &Novras::loseSightDistance)
        .Field("awarenessRate", &Novras::awarenessRate)
        .Field("searchLastKnownPosition", &Novras::searchLastKnownPosition)
        .Handler("Damage", &Novras::Damage)
        .Handler("GotHit", &Novras::GotHit);
}
} // namespace ft
