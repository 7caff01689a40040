/*
 * Plays a controller's states on layers and hands weighted clip samples to the pose mixer. Calls
 * that read or change playback go through Ready() first, which rebuilds the layers and parameters
 * whenever the controller changes. Play sets a layer's current state outright, while cross fades
 * and followed transitions meet in StartFade, which fills the next slot. Advance moves the clocks,
 * ends a finished fade or looks for a transition, and feeds the mixer. State, layer and parameter
 * numbers are indices into the bound controller and match the vectors kept here.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace ft
{
bool AnimatorStateInfo::IsName(std::string_view nameOrPath) const
{
    const int h = AnimatorStringToHash(nameOrPath);
    // With nothing playing the hashes are 0, and a text could hash to 0 as well, so the name is
    // checked first.
    return !name.empty() && (h == shortNameHash || h == fullPathHash);
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const { return !name.empty() && AnimatorStringToHash(tag) == tagHash; }

void Animator::Describe(TypeBuilder<Animator>& type)
{
    type.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Handler("Play", &Animator::PlayNamed)
        .Handler("SetTrigger", &Animator::SetTriggerNamed);
}

void Animator::OnEnable() { scene().System<AnimationSystem>().Add(this); }

// Only the stepping ends here. Layers and parameters are kept, so playback carries on from the
// same place when the animator is enabled again with the same controller.
void Animator::OnDisable()
{
    if (AnimationSystem* system = scene().FindSystem<AnimationSystem>())
        system->Remove(this);
}

// Binds to the controller on first use and again whenever the reference changes; false means there
// is none. keepAlive holds the bound controller, so its address cannot be reused by a new one and
// comparing raw pointers is enough. Rebinding also drops the parameter values and layer weights
// set since the last one.
bool Animator::Ready()
{
    if (controller.get() == bound && bound)
        return true;
    // A new controller (or the first): every layer starts over in its default state.
    keepAlive = controller.asset;
    bound = keepAlive.get();
    layers.clear();
    parameters.clear();
    warned.clear();
    if (!bound)
        return false;
    mixer.SetRoot(transform(), "Animator on '" + name() + "'");
    // One default fills both forms: 1 gives the number 1 and a raised flag. The order must match
    // the controller's, whose parameter indices are used here directly.
    for (const AnimatorParameter& p : bound->parameters)
        parameters.push_back({p.defaultValue, p.defaultValue != 0.0f});
    for (size_t i = 0; i < bound->layers.size(); ++i)
    {
        const AnimatorLayer& def = bound->layers[i];
        Layer l;
        l.weight = i == 0 ? 1.0f : std::clamp(def.weight, 0.0f, 1.0f);
        for (const AnimatorState& s : def.states)
            l.bound.push_back(mixer.Bind(s.motion));
        // A layer without states keeps -1 here, and Advance skips it.
        if (!def.states.empty())
            l.current.state = def.defaultIndex;
        layers.push_back(std::move(l));
    }
    return true;
}

// An empty stateName means the lookup goes by hash. A negative layer is replaced by the first one
// that has the state, while a given layer is the only one searched. After false the caller must
// not use either index.
bool Animator::Locate(int& layer, int& state, std::string_view stateName, int stateHash, const char* what)
{
    const std::string shown = stateName.empty() ? "#" + std::to_string(stateHash) : std::string(stateName);
    if (!Ready())
    {
        Log::Warning("Animator on '" + name() + "': " + what + " '" + shown + "' with no controller");
        return false;
    }
    auto find = [&](const AnimatorLayer& l) { return stateName.empty() ? l.FindState(stateHash) : l.FindState(stateName); };
    state = -1;
    if (layer >= static_cast<int>(layers.size()))
    {
        Log::Warning("Animator on '" + name() + "': " + what + " on layer " + std::to_string(layer) + ", which it does not have");
        return false;
    }
    if (layer >= 0)
        state = find(bound->layers[static_cast<size_t>(layer)]);
    else
        for (size_t i = 0; i < layers.size() && state < 0; ++i)
            if ((state = find(bound->layers[i])) >= 0)
                layer = static_cast<int>(i);
    if (state < 0)
        Log::Warning("Animator on '" + name() + "': " + what + " found no state named '" + shown + "'");
    return state >= 0;
}

// Speed 2 with the parameter at 0.5 gives 1. The animator's own speed is left out; Advance
// multiplies it in, so state infos do not show it.
float Animator::StateSpeed(const AnimatorState& s) const
{
    float v = s.speed;
    if (s.speedParameterIndex >= 0 && s.speedParameterIndex < static_cast<int>(parameters.size()))
        v *= parameters[static_cast<size_t>(s.speedParameterIndex)].number;
    return v;
}

// State clocks run on without wrapping, and are brought into range only here. At time 5 a looping
// 2 second clip samples at 1 and a non-looping one at 2. The state's loop flag decides, not the
// clip's wrapMode.
float Animator::SampleTime(const AnimatorState& s, float time) const
{
    if (!s.motion)
        return 0.0f;
    return WrappedClipTime(time, s.motion->Length(), s.loop ? WrapMode::Loop : WrapMode::Once);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime)
{
    int state = -1;
    if (!Locate(layer, state, stateName, 0, "Play"))
        return;
    Layer& l = layers[static_cast<size_t>(layer)];
    // A fraction of the clip becomes seconds: 0.5 of a 3 second clip starts at 1.5.
    const float time = normalizedTime * bound->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].ClipLength();
    l.current = {state, time, time};
    l.next = {};
}

void Animator::Play(int stateHash, int layer, float normalizedTime)
{
    int state = -1;
    if (!Locate(layer, state, {}, stateHash, "Play"))
        return;
    Play(bound->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].name, layer, normalizedTime);
}

// Without a positive length, or when nothing plays, the target becomes current at once and next
// stays empty. So next is only filled together with a fadeLength above 0, which Advance divides
// by.
void Animator::StartFade(int layer, int state, float seconds, float normalizedOffset)
{
    Layer& l = layers[static_cast<size_t>(layer)];
    if (l.next.state >= 0)
    {
        // A fade that starts during another first lands the one under way.
        l.current = l.next;
        l.next = {};
    }
    const float time = normalizedOffset * bound->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].ClipLength();
    // time and previous are equal, so a fade begun inside Advance spans no root motion in its
    // first frame.
    const Play_ target{state, time, time};
    if (!(seconds > 0.0f) || l.current.state < 0)
    {
        l.current = target;
        return;
    }
    l.next = target;
    l.fadeLength = seconds;
    l.fadeElapsed = 0.0f;
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer, float normalizedTimeOffset)
{
    int state = -1;
    if (!Locate(layer, state, stateName, 0, "CrossFade"))
        return;
    // 0.25 of a state that takes 2 seconds per pass fades for 0.5 seconds. With nothing playing
    // the length is 0, and StartFade switches at once.
    const float seconds = normalizedTransitionDuration * GetCurrentAnimatorStateInfo(layer).length;
    StartFade(layer, state, seconds, normalizedTimeOffset);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset)
{
    int state = -1;
    if (!Locate(layer, state, {}, stateHash, "CrossFade"))
        return;
    StartFade(layer, state, normalizedTransitionDuration * GetCurrentAnimatorStateInfo(layer).length, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer)
{
    int state = -1;
    if (Locate(layer, state, stateName, 0, "CrossFadeInFixedTime"))
        StartFade(layer, state, seconds, 0.0f);
}

// Gives the live value, or null when the controller, the name or the type does not fit; setters
// then do nothing and getters return 0 or false. Bool calls also accept a Trigger, but trigger
// calls do not accept a Bool. Rebinding invalidates the pointer, so it must not be stored.
Animator::Parameter* Animator::FindParameter(std::string_view parameterName, AnimatorParameter::Type type, const char* use)
{
    if (!Ready())
        return nullptr;
    const int i = bound->FindParameter(parameterName);
    const bool fits = i >= 0 && (bound->parameters[static_cast<size_t>(i)].type == type ||
                                 (type == AnimatorParameter::Type::Bool &&
                                  bound->parameters[static_cast<size_t>(i)].type == AnimatorParameter::Type::Trigger));
    if (fits)
        return &parameters[static_cast<size_t>(i)];
    // Once per name: a script setting a missing parameter every frame should not flood the log.
    const std::string key(parameterName);
    if (std::find(warned.begin(), warned.end(), key) == warned.end())
    {
        warned.push_back(key);
        Log::Warning("Animator on '" + name() + "': " + use + ": " +
                     (i < 0 ? "no parameter named '" + key + "'" : "parameter '" + key + "' is of another type"));
    }
    return nullptr;
}

void Animator::SetFloat(std::string_view p, float value)
{
    if (Parameter* x = FindParameter(p, AnimatorParameter::Type::Float, "SetFloat"))
        x->number = value;
}
float Animator::GetFloat(std::string_view p)
{
    Parameter* x = FindParameter(p, AnimatorParameter::Type::Float, "GetFloat");
    return x ? x->number : 0.0f;
}
void Animator::SetInteger(std::string_view p, int value)
{
    if (Parameter* x = FindParameter(p, AnimatorParameter::Type::Int, "SetInteger"))
        x->number = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view p)
{
    Parameter* x = FindParameter(p, AnimatorParameter::Type::Int, "GetInteger");
    return x ? static_cast<int>(std::lround(x->number)) : 0;
}
void Animator::SetBool(std::string_view p, bool value)
{
    if (Parameter* x = FindParameter(p, AnimatorParameter::Type::Bool, "SetBool"))
        x->flag = value;
}
bool Animator::GetBool(std::string_view p)
{
    Parameter* x = FindParameter(p, AnimatorParameter::Type::Bool, "GetBool");
    return x && x->flag;
}
void Animator::SetTrigger(std::string_view p)
{
    if (Parameter* x = FindParameter(p, AnimatorParameter::Type::Trigger, "SetTrigger"))
        x->flag = true;
}
void Animator::ResetTrigger(std::string_view p)
{
    if (Parameter* x = FindParameter(p, AnimatorParameter::Type::Trigger, "ResetTrigger"))
        x->flag = false;
}

// normalizedTime grows past 1 as passes add up. length is one pass at the state's speed: a 2
// second clip at speed -0.5 gives 4. Speed 0 gives the plain clip length, which avoids a division
// by zero; ClipLength() itself is never 0.
AnimatorStateInfo Animator::Info(int layer, const Play_& p)
{
    AnimatorStateInfo info;
    if (p.state < 0)
        return info;
    const AnimatorState& s = bound->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(p.state)];
    const float clipLength = s.ClipLength();
    const float v = StateSpeed(s);
    info.name = s.name;
    info.shortNameHash = s.shortNameHash;
    info.fullPathHash = s.fullPathHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = p.time / clipLength;
    info.length = v != 0.0f ? clipLength / std::fabs(v) : clipLength;
    info.speed = v;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer)
{
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size()))
        return {};
    return Info(layer, layers[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer)
{
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size()))
        return {};
    return Info(layer, layers[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer)
{
    return Ready() && layer >= 0 && layer < static_cast<int>(layers.size()) &&
           layers[static_cast<size_t>(layer)].next.state >= 0;
}

bool Animator::HasState(int layer, int stateHash)
{
    return Ready() && layer >= 0 && layer < static_cast<int>(layers.size()) &&
           bound->layers[static_cast<size_t>(layer)].FindState(stateHash) >= 0;
}

int Animator::layerCount() { return Ready() ? static_cast<int>(layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName)
{
    if (Ready())
        for (size_t i = 0; i < bound->layers.size(); ++i)
            if (bound->layers[i].name == layerName)
                return static_cast<int>(i);
    return -1;
}

std::string Animator::GetLayerName(int layer)
{
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size()))
        return {};
    return bound->layers[static_cast<size_t>(layer)].name;
}

float Animator::GetLayerWeight(int layer)
{
    if (!Ready() || layer < 0 || layer >= static_cast<int>(layers.size()))
        return 0.0f;
    return layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    // The first layer is the base pose; it always counts in full.
    if (Ready() && layer > 0 && layer < static_cast<int>(layers.size()))
        layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Starts the first transition in list order whose source, exit time and conditions all fit, so
// order is priority. Advance calls it only while the layer has no fade running.
void Animator::FollowTransitions(int layer, float previousNormalized)
{
    Layer& l = layers[static_cast<size_t>(layer)];
    const AnimatorLayer& def = bound->layers[static_cast<size_t>(layer)];
    const AnimatorState& current = def.states[static_cast<size_t>(l.current.state)];
    const float normalized = l.current.time / current.ClipLength();
    for (const AnimatorTransition& t : def.transitions)
    {
        // A negative fromIndex leaves from any state. Such a transition is skipped when its target
        // already plays, or it would restart that state for as long as its conditions hold.
        if (t.fromIndex >= 0 ? t.fromIndex != l.current.state : t.toIndex == l.current.state)
            continue;
        // A negative exitTime means there is no exit point. With 0.75, a looping step from 1.7 to
        // 1.8 passes, as floor(1.05) is 1 and floor(0.95) is 0. The step from 1.8 to 1.9 gives 1
        // and 1 and does not, so a chance missed on other conditions comes back one loop later.
        if (t.exitTime >= 0.0f)
        {
            // A looping state may leave each time it passes the exit point; another once it is reached.
            const bool reached = current.loop ? std::floor(normalized - t.exitTime) > std::floor(previousNormalized - t.exitTime)
                                              : normalized >= t.exitTime;
            if (!reached)
                continue;
        }
        // An empty list counts as met, which lets an exit time alone carry a transition.
        const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) {
            const Parameter& p = parameters[static_cast<size_t>(c.parameterIndex)];
            switch (c.mode)
            {
            case AnimatorCondition::Mode::If:
                return p.flag;
            case AnimatorCondition::Mode::IfNot:
                return !p.flag;
            case AnimatorCondition::Mode::Greater:
                return p.number > c.threshold;
            case AnimatorCondition::Mode::Less:
                return p.number < c.threshold;
            case AnimatorCondition::Mode::Equals:
                return std::lround(p.number) == std::lround(c.threshold);
            default:
                return std::lround(p.number) != std::lround(c.threshold);
            }
        });
        if (!holds)
            continue;
        // Triggers are lowered only after every condition has held, so a transition that fails on
        // another condition leaves them raised for later frames.
        for (const AnimatorCondition& c : t.conditions)
            if (bound->parameters[static_cast<size_t>(c.parameterIndex)].type == AnimatorParameter::Type::Trigger)
                parameters[static_cast<size_t>(c.parameterIndex)].flag = false; // a trigger is used up
        StartFade(layer, t.toIndex, t.duration * Info(layer, l.current).length, t.offset);
        return;
    }
}

void Animator::Advance(float dt)
{
    if (!Ready())
        return;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        Layer& l = layers[i];
        const AnimatorLayer& def = bound->layers[i];
        if (l.current.state < 0)
            continue;
        const AnimatorState* current = &def.states[static_cast<size_t>(l.current.state)];
        // Taken before the clock moves, as FollowTransitions needs both ends of the step to see an
        // exit point being crossed.
        const float previousNormalized = l.current.time / current->ClipLength();
        l.current.previous = l.current.time;
        l.current.time += dt * speed * StateSpeed(*current);
        if (l.next.state >= 0)
        {
            l.next.previous = l.next.time;
            l.next.time += dt * speed * StateSpeed(def.states[static_cast<size_t>(l.next.state)]);
            // The fade goes by the size of speed, so it also completes when the animator plays
            // backwards, and stands still at 0. State speeds do not affect it.
            l.fadeElapsed += dt * std::fabs(speed);
            if (l.fadeElapsed >= l.fadeLength)
            {
                // The clock of next has already been stepped, so the state carries on without a
                // jump. Transitions out of it are first looked at in the following Advance.
                l.current = l.next;
                l.next = {};
            }
        }
        else
            FollowTransitions(static_cast<int>(i), previousNormalized);

        // 0.3 seconds into a 1.2 second fade gives 0.25: the state being left weighs 0.75 and the
        // new one 0.25.
        const float fade = l.next.state >= 0 ? std::clamp(l.fadeElapsed / l.fadeLength, 0.0f, 1.0f) : 0.0f;
        mixer.rootMotion = applyRootMotion;
        auto sample = [&](const Play_& p, float weight) {
            const AnimatorState& s = def.states[static_cast<size_t>(p.state)];
            const int clip = l.bound[static_cast<size_t>(p.state)];
            mixer.Add(clip, SampleTime(s, p.time), weight);
            // Motion gets the unwrapped times of both ends of the step; wrapped ones would make
            // the end of a loop look like a step backwards.
            mixer.AddMotion(clip, p.previous, p.time, s.loop, weight);
        };
        sample(l.current, 1.0f - fade);
        if (l.next.state >= 0)
            sample(l.next, fade);
        mixer.Apply(l.weight);
    }
}
} // namespace ft
