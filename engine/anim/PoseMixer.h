#pragma once
// Blends clips into a pose and writes it: each clip's tracks are bound once to the transforms (and
// materials) below the animated object; each frame every playing clip is sampled at its own time
// with a weight, and the weighted result is written over what the objects hold now. Weights that
// add up to less than 1 leave part of the current pose in place (fading in from standing still);
// properties no playing clip animates are left alone.
#include "engine/anim/AnimationClip.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace ft
{
class Transform;
class Renderer;

class PoseMixer
{
public:
    /// `owner` names the animating component in warnings ("ClipPlayer on 'Door'").
    void SetRoot(Transform& root, std::string owner);
    /// Index of the clip's binding, made on first use; -1 for no clip.
    int Bind(const std::shared_ptr<AnimationClip>& clip);
    /// Drops every binding (a new set of clips).
    void Clear();

    /// Samples bound clip `clip` at `time` seconds (already wrapped) into this frame's pose.
    void Add(int clip, float time, float weight);
    /// Root motion: the root object's own position and rotation tracks stop setting its pose and
    /// instead move it, each frame, by how far they went, in the direction it faces.
    bool rootMotion = false;
    /// The root's movement from clip time `from` to `to` (unwrapped seconds; a looping clip counts
    /// every pass it completes). Only used with rootMotion.
    void AddMotion(int clip, float from, float to, bool loop, float weight);
    /// Writes the pose gathered since the last Apply, blended over the current values by `weight`.
    void Apply(float weight = 1.0f);
    /// True when some renderer under the root is on screen, or there is none to ask.
    bool AnyRendererVisible() const;

private:
    struct Target
    {
        TransformRef transform;
        ComponentRef<Renderer> renderer;
        // The pose when first bound: what relative clips offset from.
        Vec3 restPosition{0.0f};
        Quat restRotation{1, 0, 0, 0};
        Vec3 restScale{1.0f};
        // This frame's weighted sums.
        Vec3 position{0.0f}, positionWeight{0.0f};
        Vec3 scale{0.0f}, scaleWeight{0.0f};
        Vec4 color{0.0f}, colorWeight{0.0f};
        Vec4 rotation{0.0f};
        float rotationWeight = 0.0f;
        bool isRoot = false;
    };
    struct BoundTrack
    {
        int target;
        AnimChannel channel;
        size_t track;
    };
    struct RotationGroup
    {
        int target;
        int axisTrack[3] = {-1, -1, -1};
    };
    struct BoundClip
    {
        std::shared_ptr<AnimationClip> clip;
        std::vector<BoundTrack> tracks; // positions, scales and colours
        std::vector<RotationGroup> rotations;
    };
    int TargetFor(const std::string& path, const AnimationClip& clip);
    bool IsMotion(const Target& t, AnimChannel::Kind kind) const
    {
        return rootMotion && t.isRoot && (kind == AnimChannel::Position || kind == AnimChannel::Rotation);
    }

    TransformRef root;
    std::string owner;
    std::vector<Target> targets;
    std::vector<std::string> targetPaths;
    std::vector<BoundClip> clips;
    // This frame's root motion: a move in the root's own frame and a turn in Euler degrees.
    Vec3 motionMove{0.0f};
    Vec3 motionTurn{0.0f};
    float motionWeight = 0.0f;
};
} // namespace ft
