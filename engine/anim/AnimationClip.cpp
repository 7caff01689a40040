/*
 * Turns clip data into numbers: a track's curve gives a value for a time, and WrappedClipTime
 * brings a running clock into the clip's range. For loading, the Describe methods name the JSON
 * fields, Finish checks what was read, and LoadAsset fills in a missing name. A property text
 * becomes a channel and axis through Parse, which Finish also uses to report unknown ones.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/anim/AnimationAsset.h"

#include <algorithm>
#include <cmath>

namespace ft
{
AnimChannel AnimChannel::Parse(std::string_view property)
{
    struct Prefix
    {
        std::string_view text;
        Kind kind;
        std::string_view axes;
    };
    static constexpr Prefix prefixes[] = {
        {"localPosition.", Position, "xyz"},
        {"localEulerAngles.", Rotation, "xyz"},
        {"localScale.", Scale, "xyz"},
        {"material.color.", Color, "rgba"},
    };
    // The size test leaves room for exactly one axis letter. "localScale.y" gives Scale with axis
    // 1, while "localScale.yy" and "localScale.w" fall through to None.
    for (const Prefix& p : prefixes)
        if (property.size() == p.text.size() + 1 && property.substr(0, p.text.size()) == p.text)
            if (size_t axis = p.axes.find(property.back()); axis != std::string_view::npos)
                return {p.kind, static_cast<int>(axis)};
    return {};
}

void AnimationTrack::Describe(TypeBuilder<AnimationTrack>& type)
{
    type.Field("path", &AnimationTrack::path)
        .Field("property", &AnimationTrack::property)
        .Field("keys", &AnimationTrack::keys)
        .Field("interpolation", &AnimationTrack::interpolation);
}

float AnimationTrack::Evaluate(float time) const
{
    const std::vector<Curve::Key>& k = keys.keys;
    if (interpolation == Interpolation::Smooth || k.size() < 2)
        return keys.Evaluate(time);
    if (time <= k.front().time)
        return k.front().value;
    if (time >= k.back().time)
        return k.back().value;
    // Time now lies strictly between the first and last key, so with keys in time order the search
    // ends past the first and before the end, and both neighbours exist. Keys [0, 0] and [2, 360]
    // at 0.5 give 0 + 360 * 0.5 / 2 = 90.
    auto it = std::upper_bound(k.begin(), k.end(), time, [](float t, const Curve::Key& key) { return t < key.time; });
    const Curve::Key& b = *it;
    const Curve::Key& a = *(it - 1);
    if (interpolation == Interpolation::Constant || b.time <= a.time)
        return a.value;
    return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type)
{
    type.Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("wrapMode", &AnimationClip::wrapMode)
        .Field("relative", &AnimationClip::relative)
        .Field("tracks", &AnimationClip::tracks);
}

float AnimationClip::Length() const
{
    if (length > 0.0f)
        return length;
    float last = 0.0f;
    for (const AnimationTrack& t : tracks)
        last = std::max(last, t.keys.Duration());
    return last;
}

void AnimationClip::Finish(LoadContext& ctx) const
{
    // 0 passes, as Length() then goes by the keys; NaN and infinity fail.
    if (!std::isfinite(length) || length < 0.0f)
    {
        LoadContext::Scope scope(ctx, "length");
        ctx.Error("expected a length of 0 or more seconds");
    }
    LoadContext::Scope list(ctx, "tracks");
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        LoadContext::Scope item(ctx, i);
        if (AnimChannel::Parse(tracks[i].property).kind == AnimChannel::None)
        {
            LoadContext::Scope field(ctx, "property");
            ctx.Error("unknown property '" + tracks[i].property +
                      "' (localPosition.x|y|z, localEulerAngles.x|y|z, localScale.x|y|z or material.color.r|g|b|a)");
        }
        if (tracks[i].keys.keys.empty())
        {
            LoadContext::Scope field(ctx, "keys");
            ctx.Error("expected at least one key");
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, LoadContext& ctx)
{
    return ReadAssetRecord<AnimationClip>(j, ctx, "an animation clip");
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& fileName, std::string& error)
{
    std::shared_ptr<AnimationClip> clip = LoadSharedAsset<AnimationClip>(fileName, error, "an animation clip");
    // The fallback is the last path part without its extension: "animations/door.open.json"
    // becomes "door.open".
    if (clip && clip->name.empty())
    {
        size_t slash = fileName.find_last_of('/');
        std::string base = fileName.substr(slash == std::string::npos ? 0 : slash + 1);
        clip->name = base.substr(0, base.find_last_of('.'));
    }
    return clip;
}

float WrappedClipTime(float time, float length, WrapMode mode)
{
    // Written as a negation so that NaN is caught too; the divisions below need a length above 0.
    if (!(length > 0.0f))
        return 0.0f;
    switch (mode)
    {
    case WrapMode::Loop:
        // Rounding down rather than towards zero keeps negative times in range: with length 2, 5
        // gives 1 and -0.5 gives 1.5.
        return time - std::floor(time / length) * length;
    case WrapMode::PingPong:
    {
        // One round trip is twice the length. With length 2, time 3 is past the turn and gives 4 -
        // 3 = 1.
        float p = time - std::floor(time / (2.0f * length)) * 2.0f * length;
        return p <= length ? p : 2.0f * length - p;
    }
    default:
        return std::clamp(time, 0.0f, length);
    }
}
} // namespace ft
