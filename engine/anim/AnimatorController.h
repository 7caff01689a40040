#pragma once
// An animator controller: the parameters, layers, states and transitions a state-machine Animator
// runs, read from a file under assets/animations/:
//
//   { "parameters": [ { "name": "Speed", "type": "Float" }, { "name": "Open", "type": "Trigger" } ],
//     "clips": [ { "name": "walk", "wrapMode": "Loop", "tracks": [ ... ] } ],
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
//                   "states": [ { "name": "Idle", "clip": "idle" },
//                               { "name": "Walk", "clip": "walk", "loop": true, "speedParameter": "Speed" } ],
//                   "transitions": [ { "from": "Idle", "to": "Walk", "duration": 0.25,
//                                      "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] } ] } ] }
//
// A state's clip is one of the file's own "clips" by name, or a clip file ("clipAsset"). A transition
// from "Any" leaves whatever state is current; its duration is a fraction of the state it leaves.
#include "engine/anim/AnimationClip.h"
#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
struct AnimatorParameter
{
    enum class Type
    {
        Float,
        Int,
        Bool,
        Trigger, ///< A bool that a transition using it sets back to false.
    };
    std::string name;
    Type type = Type::Float;
    /// Starting value; for Bool and Trigger, anything but 0 is true.
    float defaultValue = 0.0f;
    static void Describe(TypeBuilder<AnimatorParameter>& type);
};

struct AnimatorCondition
{
    enum class Mode
    {
        If,       ///< The bool or trigger is true.
        IfNot,    ///< The bool is false.
        Greater,  ///< The number is above the threshold.
        Less,     ///< The number is below it.
        Equals,   ///< The int equals it.
        NotEqual, ///< The int differs from it.
    };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
    static void Describe(TypeBuilder<AnimatorCondition>& type);

    int parameterIndex = -1; // resolved on load
};

struct AnimatorTransition
{
    /// State name, or "Any" for every state but `to`.
    std::string from;
    std::string to;
    /// Fade length as a fraction of the length of the state being left.
    float duration = 0.25f;
    /// Normalised time of the state being left from which the transition may fire; below 0: any time.
    float exitTime = -1.0f;
    /// Normalised time the new state starts at.
    float offset = 0.0f;
    /// All must hold.
    std::vector<AnimatorCondition> conditions;
    static void Describe(TypeBuilder<AnimatorTransition>& type);

    int fromIndex = -1; // -1: any state
    int toIndex = -1;
};

struct AnimatorState
{
    std::string name;
    /// The name of one of the controller file's clips.
    std::string clip;
    /// Or a clip file of its own.
    AssetRef<AnimationClip> clipAsset;
    float speed = 1.0f;
    /// Repeats (and its normalised time grows past 1); otherwise it holds its last frame.
    bool loop = false;
    /// A float parameter that multiplies the speed ("" for none).
    std::string speedParameter;
    std::string tag;
    static void Describe(TypeBuilder<AnimatorState>& type);

    std::shared_ptr<AnimationClip> motion; // resolved on load; none for an empty state
    int speedParameterIndex = -1;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    /// Seconds of the clip; an empty state counts as one second.
    float ClipLength() const;
};

struct AnimatorLayer
{
    std::string name = "Base Layer";
    /// How much of the layers below it this layer overrides, 0..1 (the first layer always fully).
    float weight = 1.0f;
    /// "" for the first state.
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    static void Describe(TypeBuilder<AnimatorLayer>& type);

    int defaultIndex = 0;
    /// Index of the state by short name or "Layer.State"; -1 when absent.
    int FindState(std::string_view nameOrPath) const;
    int FindState(int hash) const;
};

class AnimatorController
{
public:
    std::vector<AnimationClip> clips;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;

    /// Ties names to indices and clips and checks them; problems go to `ctx`.
    void Finish(LoadContext& ctx);
    /// Reads and resolves the JSON form; null with the problems in `ctx`.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, LoadContext& ctx);
    static std::shared_ptr<AnimatorController> LoadAsset(const std::string& fileName, std::string& error);
    static void Describe(TypeBuilder<AnimatorController>& type);
};

/// The 32-bit name hash animators compare states by.
int AnimatorStringToHash(std::string_view text);
} // namespace ft
