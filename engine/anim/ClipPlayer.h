#pragma once
// The clip-list animation player: a set of named clips, each with its own play state (time, speed,
// wrap mode, weight), played, stopped and cross-faded by name. Clips advance on game time after the
// frame updates and before the late updates.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
/// One clip's play state in a ClipPlayer.
class ClipState
{
public:
    const std::string& name() const { return stateName; }
    const std::shared_ptr<AnimationClip>& clip() const { return clipPtr; }
    /// Default takes the player's wrap mode, then the clip's.
    WrapMode wrapMode = WrapMode::Default;
    /// 1 plays at the clip's pace; negative plays backwards.
    float speed = 1.0f;
    /// Seconds since the start; grows past the length while a looping clip repeats.
    float time = 0.0f;
    float length() const { return clipPtr ? clipPtr->Length() : 0.0f; }
    /// time / length: 2.25 is a quarter into the third loop.
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    /// Share of the pose, 0..1 (cross-fades move it).
    float weight = 0.0f;
    bool enabled = false;

private:
    friend class ClipPlayer;
    std::string stateName;
    std::shared_ptr<AnimationClip> clipPtr;
    int bound = -1;
    float fadeTarget = 0.0f;
    float fadeRate = 0.0f; // weight per second; 0 when not fading
    bool stopWhenFaded = false;
};

class ClipPlayer : public Component
{
public:
    enum class CullingMode
    {
        AlwaysAnimate,    ///< Animates whether seen or not.
        BasedOnRenderers, ///< Time runs on, but the pose is only written while a renderer below is seen.
    };

    /// The clip played when the player starts (and by Play() without a name). Level data.
    AssetRef<AnimationClip> clip;
    /// Every clip the player knows, by their names. Level data.
    std::vector<AssetRef<AnimationClip>> clips;
    bool playAutomatically = true;
    /// For clips whose own state says Default.
    WrapMode wrapMode = WrapMode::Default;
    CullingMode cullingMode = CullingMode::AlwaysAnimate;
    /// Seconds a CrossFade without a length takes.
    float defaultFadeLength = 0.3f;

    /// The state of the clip with this name, or none.
    ClipState* GetState(std::string_view name);
    int GetClipCount();
    /// Adds a clip under `name` (its own name when empty); an existing name is replaced.
    void AddClip(const std::shared_ptr<AnimationClip>& newClip, std::string name = {});

    /// Plays the clip alone, from where it stands (the start, unless it is already playing). False
    /// when there is no such clip. An empty name plays `clip`.
    bool Play(std::string_view name = {});
    /// Fades the clip in and every other clip out over `fadeLength` seconds.
    void CrossFade(std::string_view name, float fadeLength);
    void CrossFade(std::string_view name) { CrossFade(name, defaultFadeLength); }
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool isPlaying();
    /// Writes the current pose now (the player otherwise does it once a frame).
    void Sample();

    /// Moves every playing clip on by `dt` seconds and writes the pose; called by the scene's
    /// animation system each frame.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<ClipPlayer>& type);

private:
    // By-name entry points for messages and designer-wired events.
    void PlayNamed(const std::string& stateName);
    void CrossFadeNamed(const std::string& stateName);
    void EnsureStates();
    ClipState* Require(std::string_view name, const char* what);
    WrapMode EffectiveWrap(const ClipState& s) const;
    void Stop(ClipState& s);

    std::vector<std::unique_ptr<ClipState>> states; // stable: callers keep ClipState pointers
    std::vector<const AnimationClip*> knownClips; // what `states` was built from
    PoseMixer mixer;
    bool mixerReady = false;
    bool autoPlayPending = false;
};
} // namespace ft
