/*
 * Keeps a play state for each named clip and turns the enabled ones into a single pose through the
 * mixer. Play, CrossFade and Stop only change those states; nothing moves until Advance steps the
 * fades and times, adds each enabled clip at its weight and applies the sum. The states are built
 * on demand from the level's clip fields, so lookups by name and Advance go through EnsureStates
 * first.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace ft
{
void ClipPlayer::Describe(TypeBuilder<ClipPlayer>& type)
{
    // Play and CrossFade go through wrappers that take a plain string, and the cast picks the Stop
    // overload without arguments.
    type.Field("clip", &ClipPlayer::clip)
        .Field("clips", &ClipPlayer::clips)
        .Field("playAutomatically", &ClipPlayer::playAutomatically)
        .Field("wrapMode", &ClipPlayer::wrapMode)
        .Field("cullingMode", &ClipPlayer::cullingMode)
        .Field("defaultFadeLength", &ClipPlayer::defaultFadeLength)
        .Handler("Play", &ClipPlayer::PlayNamed)
        .Handler("CrossFade", &ClipPlayer::CrossFadeNamed)
        .Handler("Stop", static_cast<void (ClipPlayer::*)()>(&ClipPlayer::Stop));
}

void ClipPlayer::OnEnable()
{
    // Autoplay is only armed here, on every enable; the next Advance starts it, so a Play or Stop
    // call made before then takes precedence.
    scene().System<AnimationSystem>().Add(this);
    autoPlayPending = playAutomatically;
}

void ClipPlayer::OnDisable()
{
    if (AnimationSystem* system = scene().FindSystem<AnimationSystem>())
        system->Remove(this);
}

void ClipPlayer::EnsureStates()
{
    // SetRoot clears every binding, so it must run once, before the first Bind; a second run would
    // leave the states' bound indices pointing at nothing.
    if (!mixerReady)
    {
        mixer.SetRoot(transform(), "ClipPlayer on '" + name() + "'");
        mixerReady = true;
    }
    // The level (or code) may hand over clips after the player was created: pick up any new ones.
    std::vector<const AnimationClip*> now;
    if (clip)
        now.push_back(clip.get());
    for (const AssetRef<AnimationClip>& c : clips)
        if (c)
            now.push_back(c.get());
    if (now == knownClips)
        return;
    // Stored before the loop below because GetState calls back into EnsureStates; the nested call
    // then finds the lists equal and returns instead of recursing.
    knownClips = now;
    if (clip)
        AddClip(clip.asset, clip->name);
    // Among clips sharing a name the first one wins, and `clip` comes before the list.
    for (const AssetRef<AnimationClip>& c : clips)
        if (c && !GetState(c->name))
            AddClip(c.asset, c->name);
}

// Replacing the clip of an existing name keeps its ClipState object, with its time, weight and
// fade, so pointers held by callers stay valid and a playing state carries on with the new clip.
void ClipPlayer::AddClip(const std::shared_ptr<AnimationClip>& newClip, std::string stateName)
{
    if (!newClip)
        return;
    if (stateName.empty())
        stateName = newClip->name;
    ClipState* s = nullptr;
    for (auto& existing : states)
        if (existing->stateName == stateName)
            s = existing.get();
    if (!s)
    {
        states.push_back(std::make_unique<ClipState>());
        s = states.back().get();
        s->stateName = stateName;
    }
    else if (s->clipPtr == newClip)
        return;
    if (!mixerReady)
    {
        mixer.SetRoot(transform(), "ClipPlayer on '" + name() + "'");
        mixerReady = true;
    }
    s->clipPtr = newClip;
    s->bound = mixer.Bind(newClip);
}

ClipState* ClipPlayer::GetState(std::string_view stateName)
{
    EnsureStates();
    for (auto& s : states)
        if (s->stateName == stateName)
            return s.get();
    return nullptr;
}

int ClipPlayer::GetClipCount()
{
    EnsureStates();
    return static_cast<int>(states.size());
}

ClipState* ClipPlayer::Require(std::string_view stateName, const char* what)
{
    if (stateName.empty() && clip)
        stateName = clip->name;
    ClipState* s = GetState(stateName);
    if (!s)
        Log::Warning("ClipPlayer on '" + name() + "': " + what + " found no clip named '" + std::string(stateName) + "'");
    return s;
}

// The first setting that is not Default wins: state, then player, then clip. With a Default state,
// a Loop player and a Once clip the result is Loop; if all are Default it is Once, so Default is
// never returned.
WrapMode ClipPlayer::EffectiveWrap(const ClipState& s) const
{
    if (s.wrapMode != WrapMode::Default)
        return s.wrapMode;
    if (wrapMode != WrapMode::Default)
        return wrapMode;
    if (s.clipPtr && s.clipPtr->wrapMode != WrapMode::Default)
        return s.clipPtr->wrapMode;
    return WrapMode::Once;
}

void ClipPlayer::PlayNamed(const std::string& stateName) { Play(stateName); }
void ClipPlayer::CrossFadeNamed(const std::string& stateName) { CrossFade(stateName); }

bool ClipPlayer::Play(std::string_view stateName)
{
    ClipState* s = Require(stateName, "Play");
    if (!s)
        return false;
    autoPlayPending = false;
    // Stop rewinds the others but `s` is left out, so a clip that is already playing keeps its
    // time.
    for (auto& other : states)
        if (other.get() != s)
            Stop(*other);
    s->enabled = true;
    s->weight = 1.0f;
    s->fadeRate = 0.0f;
    s->stopWhenFaded = false;
    return true;
}

void ClipPlayer::CrossFade(std::string_view stateName, float fadeLength)
{
    // Written as a negated test so that zero, negative and NaN lengths all switch at once and
    // never reach the division below.
    if (!(fadeLength > 0.0f))
    {
        Play(stateName);
        return;
    }
    ClipState* s = Require(stateName, "CrossFade");
    if (!s)
        return;
    autoPlayPending = false;
    // The rate is for a full 0 to 1 change. With a length of 0.5 the rate is 2 per second, so a
    // clip at weight 0.5 fades out in 0.25 seconds.
    const float rate = 1.0f / fadeLength;
    for (auto& other : states)
    {
        ClipState& o = *other;
        if (&o == s)
        {
            // A clip that is still fading out keeps its weight and turns back from there, which
            // avoids a jump in the pose.
            if (!o.enabled)
                o.weight = 0.0f;
            o.enabled = true;
            o.fadeTarget = 1.0f;
            o.stopWhenFaded = false;
        }
        else if (o.enabled)
        {
            o.fadeTarget = 0.0f;
            o.stopWhenFaded = true;
        }
        else
            continue;
        o.fadeRate = rate;
    }
}

void ClipPlayer::Stop(ClipState& s)
{
    // fadeTarget can keep its old value, as it is ignored while fadeRate is 0.
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fadeRate = 0.0f;
    s.stopWhenFaded = false;
}

void ClipPlayer::Stop()
{
    autoPlayPending = false;
    for (auto& s : states)
        Stop(*s);
}

void ClipPlayer::Stop(std::string_view stateName)
{
    if (ClipState* s = GetState(stateName))
        Stop(*s);
}

bool ClipPlayer::IsPlaying(std::string_view stateName)
{
    ClipState* s = GetState(stateName);
    return s && s->enabled;
}

bool ClipPlayer::isPlaying()
{
    EnsureStates();
    return std::any_of(states.begin(), states.end(), [](const auto& s) { return s->enabled; });
}

// With no time passing, fades and clip times stand still, but a pending autoplay is still started.
void ClipPlayer::Sample() { Advance(0.0f); }

void ClipPlayer::Advance(float dt)
{
    EnsureStates();
    if (autoPlayPending)
    {
        autoPlayPending = false;
        if (clip && !isPlaying())
            Play();
    }
    for (auto& state : states)
    {
        ClipState& s = *state;
        if (!s.enabled)
            continue;
        if (s.fadeRate > 0.0f)
        {
            s.weight = math::MoveTowards(s.weight, s.fadeTarget, s.fadeRate * dt);
            // The fade ends only when the weight equals its target exactly. A clip that has faded
            // out is stopped before it can add to this frame's pose.
            if (s.weight == s.fadeTarget)
            {
                s.fadeRate = 0.0f;
                if (s.stopWhenFaded)
                {
                    Stop(s);
                    continue;
                }
            }
        }
        s.time += dt * s.speed;
        const float length = s.length();
        const WrapMode mode = EffectiveWrap(s);
        // Decided before Add but acted on after it: Stop zeroes the time and weight that Add needs
        // for the final pose.
        const bool ended = mode == WrapMode::Once && ((s.speed >= 0.0f && s.time >= length) || (s.speed < 0.0f && s.time <= 0.0f));
        mixer.Add(s.bound, WrappedClipTime(s.time, length, mode), s.weight);
        if (ended)
            Stop(s); // its last pose is written below and stays
    }
    // Applying with 0 writes no pose but still empties the mixer's sums, so unseen frames do not
    // pile up into the next visible one.
    const bool seen = cullingMode == CullingMode::AlwaysAnimate || mixer.AnyRendererVisible();
    mixer.Apply(seen ? 1.0f : 0.0f);
}
} // namespace ft
