/*
 * Turns a controller record into tables that let an animator follow transitions without looking up
 * names. The Describe methods list the fields that are read, and Finish then checks them and fills
 * in the derived ones: hashes, clip pointers and the indices of states and parameters. Problems
 * are gathered in the context instead of stopping at the first. The lookups return the first match
 * or -1, which is why duplicate names count as errors.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationAsset.h"

#include <cmath>

namespace ft
{
// Overflow wraps by design in this hash. The cast to uint8_t matters for bytes above 127, which a
// signed char would spread over the upper bits. The result can be negative: "a" gives 0xE40C292C,
// which is -468965076. Different texts can share a hash.
int AnimatorStringToHash(std::string_view text)
{
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : text)
    {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type)
{
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("default", &AnimatorParameter::defaultValue);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type)
{
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type)
{
    type.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("duration", &AnimatorTransition::duration)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("offset", &AnimatorTransition::offset)
        .Field("conditions", &AnimatorTransition::conditions);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type)
{
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("clipAsset", &AnimatorState::clipAsset)
        .Field("speed", &AnimatorState::speed)
        .Field("loop", &AnimatorState::loop)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("tag", &AnimatorState::tag);
}

// A state without a clip, or with one of length 0, counts as 1 second long. The animator divides
// by this value, so it must stay above 0.
float AnimatorState::ClipLength() const
{
    const float l = motion ? motion->Length() : 0.0f;
    return l > 0.0f ? l : 1.0f;
}

void AnimatorLayer::Describe(TypeBuilder<AnimatorLayer>& type)
{
    type.Field("name", &AnimatorLayer::name)
        .Field("weight", &AnimatorLayer::weight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
}

// In a layer named "Base", both "Run" and "Base.Run" find the state "Run". The size test asks for
// at least one character after the dot, so "Base." is looked up as it stands, and it keeps the
// index of the dot in range.
int AnimatorLayer::FindState(std::string_view nameOrPath) const
{
    if (nameOrPath.size() > name.size() + 1 && nameOrPath.substr(0, name.size()) == name &&
        nameOrPath[name.size()] == '.')
        nameOrPath.remove_prefix(name.size() + 1);
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == nameOrPath)
            return static_cast<int>(i);
    return -1;
}

// Works only once Finish has filled in the hashes.
int AnimatorLayer::FindState(int hash) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].shortNameHash == hash || states[i].fullPathHash == hash)
            return static_cast<int>(i);
    return -1;
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type)
{
    type.Field("clips", &AnimatorController::clips)
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers);
}

int AnimatorController::FindParameter(std::string_view parameterName) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName)
            return static_cast<int>(i);
    return -1;
}

namespace
{
using Type = AnimatorParameter::Type;
using Mode = AnimatorCondition::Mode;

// A trigger can only be tested for being raised. Equality is left to ints, as the animator rounds
// both sides before comparing them.
bool ModeFits(Mode mode, Type type)
{
    switch (mode)
    {
    case Mode::If:
        return type == Type::Bool || type == Type::Trigger;
    case Mode::IfNot:
        return type == Type::Bool;
    case Mode::Greater:
    case Mode::Less:
        return type == Type::Float || type == Type::Int;
    default:
        return type == Type::Int;
    }
}
} // namespace

// Must run before an Animator binds the controller, which relies on the derived indices. Clips
// come first because states point at the shared copies made here. Each Scope covers the part of
// the file an error is reported against, so its block has to end before the next part begins.
void AnimatorController::Finish(LoadContext& ctx)
{
    std::vector<std::shared_ptr<AnimationClip>> shared;
    {
        LoadContext::Scope list(ctx, "clips");
        for (size_t i = 0; i < clips.size(); ++i)
        {
            LoadContext::Scope item(ctx, i);
            clips[i].Finish(ctx);
            for (size_t k = 0; k < i; ++k)
                if (clips[k].name == clips[i].name)
                {
                    LoadContext::Scope field(ctx, "name");
                    ctx.Error("a second clip named '" + clips[i].name + "'");
                }
            // States hold their clip by shared pointer, so each embedded clip is copied once.
            // Duplicates are pushed too, which keeps shared[k] in line with clips[k].
            shared.push_back(std::make_shared<AnimationClip>(clips[i]));
        }
    }
    {
        LoadContext::Scope list(ctx, "parameters");
        for (size_t i = 0; i < parameters.size(); ++i)
            for (size_t k = 0; k < i; ++k)
                if (parameters[k].name == parameters[i].name)
                {
                    LoadContext::Scope item(ctx, i);
                    LoadContext::Scope field(ctx, "name");
                    ctx.Error("a second parameter named '" + parameters[i].name + "'");
                }
    }
    if (layers.empty())
        ctx.Error("expected at least one layer");
    LoadContext::Scope layerList(ctx, "layers");
    for (size_t li = 0; li < layers.size(); ++li)
    {
        LoadContext::Scope layerScope(ctx, li);
        AnimatorLayer& layer = layers[li];
        if (layer.states.empty())
        {
            LoadContext::Scope field(ctx, "states");
            ctx.Error("expected at least one state");
            // Without states, every default and transition name would only add follow-on errors.
            continue;
        }
        // No name means the first state. An unknown name is reported and then replaced by 0, so
        // the index stays in range.
        layer.defaultIndex = layer.defaultState.empty() ? 0 : layer.FindState(layer.defaultState);
        if (layer.defaultIndex < 0)
        {
            LoadContext::Scope field(ctx, "defaultState");
            ctx.Error("no state named '" + layer.defaultState + "' in this layer");
            layer.defaultIndex = 0;
        }
        {
            LoadContext::Scope stateList(ctx, "states");
            for (size_t si = 0; si < layer.states.size(); ++si)
            {
                LoadContext::Scope stateScope(ctx, si);
                AnimatorState& s = layer.states[si];
                // The lookup stops at the first match, so any index but the state's own means the
                // name was taken earlier.
                if (layer.FindState(s.name) != static_cast<int>(si))
                    ctx.Error("a second state named '" + s.name + "' in this layer");
                s.shortNameHash = AnimatorStringToHash(s.name);
                s.fullPathHash = AnimatorStringToHash(layer.name + "." + s.name);
                s.tagHash = AnimatorStringToHash(s.tag);
                // A clip asset wins, and the clip name is looked at only without one. A state with
                // neither is accepted and has no motion.
                s.motion = s.clipAsset.asset;
                if (!s.motion && !s.clip.empty())
                {
                    for (size_t k = 0; k < clips.size(); ++k)
                        if (clips[k].name == s.clip)
                            s.motion = shared[k];
                    if (!s.motion)
                    {
                        LoadContext::Scope field(ctx, "clip");
                        ctx.Error("no clip named '" + s.clip + "' in this file's clips");
                    }
                }
                if (!s.speedParameter.empty())
                {
                    s.speedParameterIndex = FindParameter(s.speedParameter);
                    if (s.speedParameterIndex < 0 || parameters[static_cast<size_t>(s.speedParameterIndex)].type != Type::Float)
                    {
                        LoadContext::Scope field(ctx, "speedParameter");
                        ctx.Error("expected the name of a Float parameter");
                    }
                }
                if (!std::isfinite(s.speed))
                {
                    LoadContext::Scope field(ctx, "speed");
                    ctx.Error("expected a number");
                }
            }
        }
        LoadContext::Scope transitionList(ctx, "transitions");
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti)
        {
            LoadContext::Scope transitionScope(ctx, ti);
            AnimatorTransition& t = layer.transitions[ti];
            // -1 stands both for "Any" and for a failed lookup, so the check below has to compare
            // the text as well. FollowTransitions reads it as leaving from any state.
            t.fromIndex = t.from == "Any" ? -1 : layer.FindState(t.from);
            if (t.from != "Any" && t.fromIndex < 0)
            {
                LoadContext::Scope field(ctx, "from");
                ctx.Error("no state named '" + t.from + "' in this layer (or \"Any\")");
            }
            t.toIndex = layer.FindState(t.to);
            if (t.toIndex < 0)
            {
                LoadContext::Scope field(ctx, "to");
                ctx.Error("no state named '" + t.to + "' in this layer");
            }
            // The negated comparison also refuses NaN.
            if (!(t.duration >= 0.0f))
            {
                LoadContext::Scope field(ctx, "duration");
                ctx.Error("expected a duration of 0 or more");
            }
            // With neither, nothing would hold the transition back, since an empty condition list
            // counts as met.
            if (t.conditions.empty() && t.exitTime < 0.0f)
                ctx.Error("a transition needs conditions or an exitTime");
            LoadContext::Scope conditionList(ctx, "conditions");
            for (size_t ci = 0; ci < t.conditions.size(); ++ci)
            {
                LoadContext::Scope conditionScope(ctx, ci);
                AnimatorCondition& c = t.conditions[ci];
                // FollowTransitions uses this index without a range check, so a controller with an
                // error here must not be played.
                c.parameterIndex = FindParameter(c.parameter);
                if (c.parameterIndex < 0)
                {
                    LoadContext::Scope field(ctx, "parameter");
                    ctx.Error("no parameter named '" + c.parameter + "'");
                }
                else if (!ModeFits(c.mode, parameters[static_cast<size_t>(c.parameterIndex)].type))
                {
                    LoadContext::Scope field(ctx, "mode");
                    ctx.Error("this mode does not fit the parameter's type");
                }
            }
        }
    }
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, LoadContext& ctx)
{
    return ReadAssetRecord<AnimatorController>(j, ctx, "an animator controller");
}

std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& fileName, std::string& error)
{
    return LoadSharedAsset<AnimatorController>(fileName, error, "an animator controller");
}
} // namespace ft
