#pragma once
// Position, rotation and scale of an object, relative to its parent; every object has one.
#include "engine/scene/Component.h"

#include <vector>

namespace ft
{
enum class Space
{
    Self,
    World
};

class Transform final : public Component
{
public:
    Transform() { hooks = 0; }

    // World space. A root's pose and a clean child's point are read inline: agents read them
    // many times a frame.
    Vec3 position() const
    {
        if (!parentTf)
            return localPos;
        return dirty ? DirtyPosition() : Vec3(worldMatrix[3]);
    }
    void SetPosition(const Vec3& p);
    Quat rotation() const { return parentTf ? parentTf->rotation() * localRot : localRot; }
    void SetRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(math::FromEuler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    /// Scale as seen in the world (an approximation under skewed parents).
    Vec3 lossyScale() const;

    // Parent space.
    const Vec3& localPosition() const { return localPos; }
    void SetLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRot; }
    void SetLocalRotation(const Quat& q);
    Vec3 localEulerAngles() const { return math::ToEuler(localRot); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::FromEuler(e)); }
    const Vec3& localScale() const { return localScl; }
    void SetLocalScale(const Vec3& s);

    Vec3 forward() const { return rotation() * math::forward; }
    Vec3 right() const { return rotation() * math::right; }
    Vec3 up() const { return rotation() * math::up; }
    void SetForward(const Vec3& f) { SetRotation(math::LookRotation(f, math::up)); }

    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = math::up);
    void LookAt(const Transform& target, const Vec3& worldUp = math::up) { LookAt(target.position(), worldUp); }
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);

    Vec3 TransformPoint(const Vec3& p) const { return math::TransformPoint(localToWorldMatrix(), p); }
    Vec3 InverseTransformPoint(const Vec3& p) const { return math::TransformPoint(worldToLocalMatrix(), p); }
    /// Direction conversions ignore scale.
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    /// Vector conversions include scale.
    Vec3 TransformVector(const Vec3& v) const { return math::TransformDirection(localToWorldMatrix(), v); }
    Vec3 InverseTransformVector(const Vec3& v) const { return math::TransformDirection(worldToLocalMatrix(), v); }
    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

    Transform* parent() const { return parentTf; }
    /// Re-parents; keeps the world pose unless `worldPositionStays` is false.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* GetChild(int i) const { return childList.at(static_cast<size_t>(i)); }
    /// Direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;

    /// Moves on whenever the world pose changes, the parents' included (renderers and physics
    /// compare it to skip work).
    uint32_t version() const;

    /// Marks this transform as one whose world pose others keep copies of (a patrol route's
    /// points). From then on every change that can move it counts in WatchedChanges().
    void Watch() const { watched = true; }
    /// Moves on whenever a watched transform's world pose may have changed: a copy of a watched
    /// pose is good while this and HandleTable::Epoch() stand still, without reading the
    /// transform again.
    static uint64_t WatchedChanges() { return watchedChanges; }

    static void Describe(TypeBuilder<Transform>& type);

private:
    friend class Scene;
    Vec3 DirtyPosition() const { return Vec3(localToWorldMatrix()[3]); }
    void MarkDirty();
    void MarkWorldDirty();
    void MarkSubtreeDirty();
    /// Removes a child that goes away with its object.
    void DropChild(Transform* child)
    {
        std::erase(childList, child);
        cleanChildren.Remove(child);
    }
    /// The children whose matrix is up to date. Most transforms have at most one (an agent's
    /// eye): it is kept in the transform itself, so that marking the children and adding one back
    /// touch no other memory.
    class UpToDateChildren
    {
    public:
        void Add(Transform* t)
        {
            if (!first)
                first = t;
            else
                more.push_back(t);
        }
        void Remove(Transform* t)
        {
            if (first == t)
            {
                first = more.empty() ? nullptr : more.back();
                if (!more.empty())
                    more.pop_back();
            }
            else
                std::erase(more, t);
        }
        template <typename Fn> void ForEach(Fn fn) const
        {
            if (first)
                fn(first);
            for (Transform* t : more)
                fn(t);
        }
        void Clear()
        {
            first = nullptr;
            more.clear();
        }
        /// Room for `n` in all, so that a first read of a child never allocates.
        void Reserve(size_t n) { more.reserve(n > 0 ? n - 1 : 0); }

    private:
        Transform* first = nullptr;
        std::vector<Transform*> more;
    };
    // Ordered by use: what every read and write checks shares the line of the component header,
    // the local pose and the children the next one; the world matrix, read by children, the last.
    Transform* parentTf = nullptr;
    uint32_t changeVersion = 0; ///< changes of the own local pose; version() adds the parents'
    mutable bool dirty = true;
    mutable bool watched = false;
    Vec3 localPos{0.0f};
    Quat localRot{1, 0, 0, 0};
    Vec3 localScl{1.0f};
    std::vector<Transform*> childList;
    mutable UpToDateChildren cleanChildren;
    mutable Mat4 worldMatrix{1.0f};

    inline static uint64_t watchedChanges = 0;
};
} // namespace ft
