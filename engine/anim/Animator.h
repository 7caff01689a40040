#pragma once
// The state-machine animator: runs an AnimatorController's layers, each in one state at a time (or
// fading between two), follows its transitions as parameters change, and writes the blended pose.
// States advance on game time after the frame updates and before the late updates.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/PoseMixer.h"
#include "engine/scene/Component.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
/// What a layer is playing, as Animator::GetCurrentAnimatorStateInfo reports it.
struct AnimatorStateInfo
{
    std::string name; ///< Short state name; "" when nothing plays.
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    /// Time over length: the integer part counts the loops done, the fraction is the place in this one.
    float normalizedTime = 0.0f;
    /// Seconds one pass takes at the state's speed.
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;

    /// The short name or "Layer.State" path.
    bool IsName(std::string_view nameOrPath) const;
    bool IsTag(std::string_view tag) const;
};

class Animator : public Component
{
public:
    /// Layers, states and parameters. Level data.
    AssetRef<AnimatorController> controller;
    /// Multiplies every state's speed.
    float speed = 1.0f;
    /// The clips' own position and rotation tracks on this object move and turn it (a walk cycle
    /// walks) instead of pinning it in place.
    bool applyRootMotion = false;

    static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    /// Jumps to a state at once. layer -1: the first layer that has it. normalizedTime: where in it.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.0f);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    /// Fades to a state over `normalizedTransitionDuration` x the current state's length.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1, float normalizedTimeOffset = 0.0f);
    /// The same with the fade length in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1);

    void SetFloat(std::string_view parameter, float value);
    float GetFloat(std::string_view parameter);
    void SetInteger(std::string_view parameter, int value);
    int GetInteger(std::string_view parameter);
    void SetBool(std::string_view parameter, bool value);
    bool GetBool(std::string_view parameter);
    void SetTrigger(std::string_view parameter);
    void ResetTrigger(std::string_view parameter);

    /// The state a layer is in; while a fade runs, the one being left.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    /// The state a fade is heading for; empty when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    bool HasState(int layer, int stateHash);
    int layerCount();
    int GetLayerIndex(std::string_view layerName);
    std::string GetLayerName(int layer);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

    /// Moves the layers on by `dt` seconds and writes the pose; the scene's animation system calls it.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    static void Describe(TypeBuilder<Animator>& type);

private:
    struct Play_
    {
        int state = -1;
        float time = 0.0f;     // seconds into the clip
        float previous = 0.0f; // the time before this frame's step (root motion)
    };
    struct Layer
    {
        Play_ current, next;
        float fadeLength = 0.0f; // seconds
        float fadeElapsed = 0.0f;
        float weight = 1.0f;
        std::vector<int> bound; // mixer clip per state
    };
    struct Parameter
    {
        float number = 0.0f;
        bool flag = false;
    };
    bool Ready();
    /// The layer (as given, or the first that has the state) and state index; false, with a warning, when absent.
    bool Locate(int& layer, int& state, std::string_view stateName, int stateHash, const char* what);
    void StartFade(int layer, int state, float seconds, float normalizedOffset);
    float StateSpeed(const AnimatorState& s) const;
    AnimatorStateInfo Info(int layer, const Play_& p);
    Parameter* FindParameter(std::string_view name, AnimatorParameter::Type type, const char* use);
    void FollowTransitions(int layer, float previousNormalized);
    float SampleTime(const AnimatorState& s, float time) const;
    // By-name entry points for messages and designer-wired events.
    void PlayNamed(const std::string& stateName) { Play(stateName); }
    void SetTriggerNamed(const std::string& parameter) { SetTrigger(parameter); }

    const AnimatorController* bound = nullptr;
    std::shared_ptr<AnimatorController> keepAlive;
    std::vector<Layer> layers;
    std::vector<Parameter> parameters;
    std::vector<std::string> warned;
    PoseMixer mixer;
};
} // namespace ft
