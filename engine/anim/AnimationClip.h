#pragma once
// An animation clip: keyframe curves for the local position, rotation and scale of an object and its
// children, and for the colour of their materials. Clip files live under assets/animations/:
//
//   { "name": "Spin", "wrapMode": "Loop", "relative": true,
//     "tracks": [ { "property": "localEulerAngles.y", "keys": [[0, 0], [2, 360]], "interpolation": "Linear" },
//                 { "path": "Lamp", "property": "material.color.g", "keys": [[0, 0], [1, 1], [2, 0]] } ] }
//
// Properties: localPosition.x|y|z, localEulerAngles.x|y|z (degrees), localScale.x|y|z and
// material.color.r|g|b|a. `path` names a child below the animated object ("" is the object itself).
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ft
{
/// How a clip carries on past its end.
enum class WrapMode
{
    Default,      ///< The clip's own setting; Once for a clip that has none.
    Once,         ///< Stops at the end (holding the last key) and rewinds.
    Loop,         ///< Starts again from the beginning.
    PingPong,     ///< Plays backwards to the start, then forwards again.
    ClampForever, ///< Holds the last key and keeps playing.
};

/// The place in a frame's pose one track writes to.
struct AnimChannel
{
    enum Kind
    {
        None,
        Position,
        Rotation,
        Scale,
        Color
    };
    Kind kind = None;
    int axis = 0; ///< x y z (or r g b a for colours)
    static AnimChannel Parse(std::string_view property);
};

struct AnimationTrack
{
    enum class Interpolation
    {
        Smooth,   ///< Eases in and out of each key (flat tangents).
        Linear,   ///< Straight lines between keys.
        Constant, ///< Jumps at each key.
    };
    /// Child below the animated object, "A/B" for deeper ones; "" for the object itself.
    std::string path;
    /// See the file comment for the names.
    std::string property;
    /// [[time, value], ...] in time order; seconds.
    Curve keys;
    Interpolation interpolation = Interpolation::Smooth;

    float Evaluate(float time) const;
    static void Describe(TypeBuilder<AnimationTrack>& type);
};

class AnimationClip
{
public:
    /// The name players know the clip by; a file without one is named after the file.
    std::string name;
    /// Seconds; 0 means "up to the last key".
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Default;
    /// Values are offsets from where each object stood when first animated (scales are factors),
    /// so one clip serves every door of a level wherever it stands. Colours stay absolute.
    bool relative = false;
    std::vector<AnimationTrack> tracks;

    /// Seconds from the first frame to the last.
    float Length() const;

    /// Checks property names and keys; problems go to `ctx` (file and JSON pointer).
    void Finish(LoadContext& ctx) const;
    /// Reads the JSON form; null with the problems in `ctx` (file and JSON pointer).
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, LoadContext& ctx);
    /// Reads a clip file under assets/; shared by file name while in use.
    static std::shared_ptr<AnimationClip> LoadAsset(const std::string& fileName, std::string& error);
    static void Describe(TypeBuilder<AnimationClip>& type);
};

/// Where a clip that is `time` seconds in samples, for a wrap mode.
float WrappedClipTime(float time, float length, WrapMode mode);
} // namespace ft
