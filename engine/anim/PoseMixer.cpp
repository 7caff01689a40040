/*
 * Mixes several animation clips into one pose for the objects at and below a root. Bind resolves a
 * clip's tracks to shared targets once and returns an index; Add then sums weighted values into
 * those targets, and AddMotion sums how far the root itself should travel. Apply blends the sums
 * over the current transforms and material colours and resets them for the next round. SetRoot has
 * to come before Bind, and since it drops all bindings, indices handed out earlier are no longer
 * valid after it.
 */
#include "engine/anim/PoseMixer.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace ft
{
namespace
{
// Blends one component: `sum` of weighted values over `weight` in total, written over `current`.
float Blend(float current, float sum, float weight, float layerWeight)
{
    // Below a full weight the current value fills the rest; from 1 up the sum is averaged. With
    // current 10 and one clip giving 20 at weight 0.25, the sum is 5 and mixed is 10 * 0.75 + 5 =
    // 12.5; a layerWeight of 0.5 then gives 11.25.
    const float mixed = weight >= 1.0f ? sum / weight : current * (1.0f - weight) + sum;
    return current + (mixed - current) * layerWeight;
}
} // namespace

void PoseMixer::SetRoot(Transform& rootTransform, std::string ownerName)
{
    root = TransformRef(&rootTransform);
    owner = std::move(ownerName);
    Clear();
}

void PoseMixer::Clear()
{
    targets.clear();
    targetPaths.clear();
    clips.clear();
}

// Returns the index of the target for a path, creating it on first use, or -1 when there is no
// object to animate. An empty path means the root. `targets` and `targetPaths` run in parallel, so
// both must grow together.
int PoseMixer::TargetFor(const std::string& path, const AnimationClip& clip)
{
    for (size_t i = 0; i < targetPaths.size(); ++i)
        if (targetPaths[i] == path)
            return targets[i].transform ? static_cast<int>(i) : -1;
    Transform* t = root.get();
    if (t && !path.empty())
        t = t->Find(path);
    Target target;
    if (t)
    {
        // The rest pose is whatever the object holds when its path is first bound; relative clips
        // are measured from it, and later binds reuse it.
        target.transform = TransformRef(t);
        target.restPosition = t->localPosition();
        target.restRotation = t->localRotation();
        target.restScale = t->localScale();
        target.isRoot = path.empty();
    }
    else if (root)
        Log::Warning(owner + ": clip '" + clip.name + "' animates '" + path + "', which is not below '" +
                     root->gameObject().name + "'");
    // Paths that were not found are stored too, with an empty transform, so the search and its
    // warning happen once per path and not for every track.
    targets.push_back(target);
    targetPaths.push_back(path);
    return t ? static_cast<int>(targets.size() - 1) : -1;
}

int PoseMixer::Bind(const std::shared_ptr<AnimationClip>& clip)
{
    if (!clip || !root)
        return -1;
    // Binding the same clip again returns the same index, so callers need not remember what they
    // have bound.
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].clip == clip)
            return static_cast<int>(i);
    BoundClip bound;
    bound.clip = clip;
    for (size_t k = 0; k < clip->tracks.size(); ++k)
    {
        const AnimationTrack& track = clip->tracks[k];
        const AnimChannel channel = AnimChannel::Parse(track.property);
        if (channel.kind == AnimChannel::None)
            continue;
        const int target = TargetFor(track.path, *clip);
        if (target < 0)
            continue;
        if (channel.kind != AnimChannel::Rotation)
        {
            bound.tracks.push_back({target, channel, k});
            continue;
        }
        // The Euler angles of one object are turned into one rotation, so they are kept together.
        auto group = std::find_if(bound.rotations.begin(), bound.rotations.end(),
                                  [target](const RotationGroup& g) { return g.target == target; });
        if (group == bound.rotations.end())
        {
            bound.rotations.push_back({target});
            // The iterator is taken afresh because push_back may have moved the storage.
            group = bound.rotations.end() - 1;
        }
        // Axes are filled in one by one; a second track for the same axis of the same object
        // replaces the first.
        group->axisTrack[channel.axis] = static_cast<int>(k);
    }
    clips.push_back(std::move(bound));
    return static_cast<int>(clips.size() - 1);
}

void PoseMixer::Add(int clipIndex, float time, float weight)
{
    // An index of -1 from a failed Bind is ignored here, and the negated test also turns away a
    // NaN weight.
    if (clipIndex < 0 || clipIndex >= static_cast<int>(clips.size()) || !(weight > 0.0f))
        return;
    const BoundClip& bound = clips[static_cast<size_t>(clipIndex)];
    const AnimationClip& clip = *bound.clip;
    for (const BoundTrack& b : bound.tracks)
    {
        Target& t = targets[static_cast<size_t>(b.target)];
        if (IsMotion(t, b.channel.kind))
            continue;
        float v = clip.tracks[b.track].Evaluate(time);
        const int a = b.channel.axis;
        switch (b.channel.kind)
        {
        case AnimChannel::Position:
            // A relative position is added to the rest pose, while a relative scale multiplies it:
            // with a rest value of 2 and a track value of 1.5, position gives 3.5 and scale gives
            // 3. Weights are kept per axis because a clip may animate only some of them.
            t.position[a] += weight * (clip.relative ? t.restPosition[a] + v : v);
            t.positionWeight[a] += weight;
            break;
        case AnimChannel::Scale:
            t.scale[a] += weight * (clip.relative ? t.restScale[a] * v : v);
            t.scaleWeight[a] += weight;
            break;
        case AnimChannel::Color:
            t.color[a] += weight * v;
            t.colorWeight[a] += weight;
            break;
        default:
            break;
        }
    }
    for (const RotationGroup& g : bound.rotations)
    {
        Target& t = targets[static_cast<size_t>(g.target)];
        if (!t.transform || IsMotion(t, AnimChannel::Rotation))
            continue;
        // Axes the clip leaves alone keep their current angle (or, for a relative clip, no offset).
        Vec3 euler = clip.relative ? Vec3(0.0f) : t.transform->localEulerAngles();
        for (int a = 0; a < 3; ++a)
            if (g.axisTrack[a] >= 0)
                euler[a] = clip.tracks[static_cast<size_t>(g.axisTrack[a])].Evaluate(time);
        Quat q = math::FromEuler(euler);
        // Rest comes first in the product, so the clip's turn happens within the rest
        // orientation's own axes.
        if (clip.relative)
            q = t.restRotation * q;
        Vec4 v(q.x, q.y, q.z, q.w);
        if (t.rotationWeight > 0.0f && glm::dot(v, t.rotation) < 0.0f)
            v = -v; // the same turn from the same side, so opposite signs do not cancel
        // A weighted sum of quaternions is not of unit length; Apply normalises it, so it is not
        // divided by the weight as the other channels are.
        t.rotation += weight * v;
        t.rotationWeight += weight;
    }
}

// Adds the root's travel between two clip times instead of a pose, and does nothing unless
// rootMotion is set. For a looping clip the times must be unwrapped, as the whole passes are
// counted from them.
void PoseMixer::AddMotion(int clipIndex, float from, float to, bool loop, float weight)
{
    if (!rootMotion || clipIndex < 0 || clipIndex >= static_cast<int>(clips.size()) || !(weight > 0.0f))
        return;
    const BoundClip& bound = clips[static_cast<size_t>(clipIndex)];
    const AnimationClip& clip = *bound.clip;
    const float length = clip.Length();
    // How far a track went between the two times, whole passes of a looping clip included.
    auto travelled = [&](const AnimationTrack& track) {
        if (!loop || !(length > 0.0f))
            return track.Evaluate(std::clamp(to, 0.0f, length)) - track.Evaluate(std::clamp(from, 0.0f, length));
        // Take a 2 second track rising evenly from 0 to 4, moving from time 1.5 to 2.5: one pass
        // is crossed, so the result is 1 - 3 + 1 * 4 = 2. Without the passes term each loop would
        // throw the root back.
        const float passes = std::floor(to / length) - std::floor(from / length);
        return track.Evaluate(WrappedClipTime(to, length, WrapMode::Loop)) -
               track.Evaluate(WrappedClipTime(from, length, WrapMode::Loop)) +
               passes * (track.Evaluate(length) - track.Evaluate(0.0f));
    };
    bool moved = false;
    for (const BoundTrack& b : bound.tracks)
        if (targets[static_cast<size_t>(b.target)].isRoot && b.channel.kind == AnimChannel::Position)
        {
            motionMove[b.channel.axis] += weight * travelled(clip.tracks[b.track]);
            moved = true;
        }
    for (const RotationGroup& g : bound.rotations)
        if (targets[static_cast<size_t>(g.target)].isRoot)
            for (int a = 0; a < 3; ++a)
                if (g.axisTrack[a] >= 0)
                {
                    motionTurn[a] += weight * travelled(clip.tracks[static_cast<size_t>(g.axisTrack[a])]);
                    moved = true;
                }
    // The weight counts once per clip however many tracks moved the root, and not at all for a
    // clip that does not drive it; otherwise the average in Apply would be off.
    if (moved)
        motionWeight += weight;
}

void PoseMixer::Apply(float weight)
{
    const float layer = std::clamp(weight, 0.0f, 1.0f);
    if (motionWeight > 0.0f && root && layer > 0.0f)
    {
        // Blended like poses: more than a full weight is averaged, less moves that much less.
        const float share = layer / std::max(1.0f, motionWeight);
        Transform& t = *root;
        // The move is turned by the rotation held before this step's turn, so position has to be
        // set first.
        t.SetLocalPosition(t.localPosition() + t.localRotation() * (motionMove * share));
        t.SetLocalRotation(t.localRotation() * math::FromEuler(motionTurn * share));
    }
    // Cleared even when nothing was applied, so skipped travel is dropped and not caught up later.
    motionMove = motionTurn = Vec3(0.0f);
    motionWeight = 0.0f;
    for (Target& t : targets)
    {
        Transform* tf = t.transform.get();
        if (tf && layer > 0.0f)
        {
            if (t.positionWeight != Vec3(0.0f))
            {
                Vec3 p = tf->localPosition();
                // An axis that no clip touched has weight 0 and keeps its current value.
                for (int a = 0; a < 3; ++a)
                    if (t.positionWeight[a] > 0.0f)
                        p[a] = Blend(p[a], t.position[a], t.positionWeight[a], layer);
                tf->SetLocalPosition(p);
            }
            if (t.scaleWeight != Vec3(0.0f))
            {
                Vec3 s = tf->localScale();
                for (int a = 0; a < 3; ++a)
                    if (t.scaleWeight[a] > 0.0f)
                        s[a] = Blend(s[a], t.scale[a], t.scaleWeight[a], layer);
                tf->SetLocalScale(s);
            }
            // Rotations that cancel out sum to zero length, which cannot be normalised, so the
            // current rotation is kept.
            if (t.rotationWeight > 0.0f && glm::length(t.rotation) > 0.0f)
            {
                const Vec4 n = glm::normalize(t.rotation);
                // The sum is stored as x, y, z, w, but the quaternion constructor takes w first.
                Quat q(n.w, n.x, n.y, n.z);
                const Quat current = tf->localRotation();
                if (t.rotationWeight < 1.0f)
                    q = math::Slerp(current, q, t.rotationWeight);
                tf->SetLocalRotation(math::Slerp(current, q, layer));
            }
            // The renderer is looked up only once a colour track has added weight, so objects
            // without colour animation never pay for the search.
            if (t.colorWeight != Vec4(0.0f) && !t.renderer)
                t.renderer = ComponentRef<Renderer>(tf->gameObject().GetComponent<Renderer>());
            if (t.colorWeight != Vec4(0.0f))
                if (Renderer* r = t.renderer.get())
                    if (std::shared_ptr<Material> m = r->material())
                    {
                        Vec4 c = m->color().ToVec4();
                        for (int a = 0; a < 4; ++a)
                            if (t.colorWeight[a] > 0.0f)
                                c[a] = Blend(c[a], t.color[a], t.colorWeight[a], layer);
                        m->SetColor(Color::FromVec4(c));
                    }
        }
        // Reset for every target, including those skipped above, because Add only ever adds to
        // these sums.
        t.position = t.positionWeight = t.scale = t.scaleWeight = Vec3(0.0f);
        t.color = t.colorWeight = t.rotation = Vec4(0.0f);
        t.rotationWeight = 0.0f;
    }
}

bool PoseMixer::AnyRendererVisible() const
{
    Transform* t = root.get();
    if (!t)
        return false;
    std::vector<Renderer*> renderers;
    t->gameObject().GetComponentsInChildren(renderers);
    // An object with no renderers at or below it counts as visible, so culling does not freeze
    // something that could never be seen; a missing root counts as not visible.
    if (renderers.empty())
        return true;
    return std::any_of(renderers.begin(), renderers.end(), [](const Renderer* r) { return r->isVisible(); });
}
} // namespace ft
