#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>

namespace ft
{
void Transform::Describe(TypeBuilder<Transform>&)
{
    // The pose is written as the object's own position/rotation/scale keys, not as fields.
}

void Transform::MarkDirty()
{
    ++changeVersion; // the descendants see it through version(), which adds up the chain
    MarkWorldDirty();
}

void Transform::MarkWorldDirty()
{
    // A dirty transform's descendants are dirty already: their matrices are only rebuilt through
    // this one's, which cleans it first. So a second change in a frame touches no child.
    // A root's reads never clean it, so a watched one counts before that early way out.
    if (watched)
        ++watchedChanges;
    if (dirty)
        return;
    if (parentTf)
        parentTf->cleanChildren.Remove(this);
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty()
{
    dirty = true;
    // Only the children read since the last change can be clean: an agent's eye is, the objects
    // that merely carry its states are not, and are never touched here.
    cleanChildren.ForEach([](Transform* c) {
        if (c->watched)
            ++watchedChanges;
        c->MarkSubtreeDirty();
    });
    cleanChildren.Clear();
}

uint32_t Transform::version() const
{
    uint32_t v = changeVersion;
    for (const Transform* p = parentTf; p; p = p->parentTf)
        v += p->changeVersion;
    return v;
}

const Mat4& Transform::localToWorldMatrix() const
{
    if (dirty)
    {
        Mat4 local = math::TRS(localPos, localRot, localScl);
        worldMatrix = parentTf ? parentTf->localToWorldMatrix() * local : local;
        dirty = false;
        if (parentTf)
            parentTf->cleanChildren.Add(const_cast<Transform*>(this));
    }
    return worldMatrix;
}

void Transform::SetPosition(const Vec3& p)
{
    SetLocalPosition(parentTf ? parentTf->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q)
{
    SetLocalRotation(parentTf ? glm::normalize(glm::inverse(parentTf->rotation()) * q) : glm::normalize(q));
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q)
{
    SetPosition(p);
    SetRotation(q);
}

Vec3 Transform::lossyScale() const
{
    Vec3 s = localScl;
    for (Transform* p = parentTf; p; p = p->parentTf)
        s *= p->localScl;
    return s;
}

void Transform::SetLocalPosition(const Vec3& p)
{
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& q)
{
    localRot = q;
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& s)
{
    localScl = s;
    MarkDirty();
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp)
{
    Vec3 dir = worldPoint - position();
    if (math::SqrMagnitude(dir) < 1e-12f)
        return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo)
{
    Quat q = math::FromEuler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(glm::normalize(localRot * q));
    else
        SetRotation(glm::normalize(q * rotation()));
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo)
{
    if (relativeTo == Space::Self)
        SetLocalRotation(glm::normalize(localRot * math::AngleAxis(degrees, axis)));
    else
        SetRotation(glm::normalize(math::AngleAxis(degrees, axis) * rotation()));
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees)
{
    Quat q = math::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(glm::normalize(q * rotation()));
}

void Transform::Translate(const Vec3& delta, Space relativeTo)
{
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parentTf || newParent == this)
        return;
    if (newParent && newParent->IsChildOf(*this))
        return; // would make a cycle
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    const uint32_t versionBefore = version();
    // Dirty from here on (nothing below reads its own matrix), and off the old parent's list of
    // up-to-date children while it is still one of them.
    MarkWorldDirty();
    if (parentTf)
        std::erase(parentTf->childList, this);
    parentTf = newParent;
    if (parentTf)
    {
        parentTf->childList.push_back(this);
        // Room for every child on the up-to-date list now, so that reading a child's pose (any
        // frame, the first time) never grows it.
        parentTf->cleanChildren.Reserve(parentTf->childList.capacity());
    }
    if (worldPositionStays)
    {
        if (parentTf)
        {
            localPos = parentTf->InverseTransformPoint(p);
            localRot = glm::normalize(glm::inverse(parentTf->rotation()) * r);
            Vec3 ps = parentTf->lossyScale();
            localScl = Vec3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z);
        }
        else
        {
            localPos = p;
            localRot = r;
            localScl = s;
        }
    }
    // A new chain adds up to a new sum: set the own count so the version moves on by one.
    changeVersion += versionBefore + 1 - version();
    GameObject& go = gameObject();
    go.RefreshActiveInTree(parentTf ? parentTf->gameObject().activeInHierarchy() : true);
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* t = this;
    while (!path.empty() && t)
    {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->childList)
            if (c->gameObject().name == part && !c->gameObject().IsDestroyed())
            {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

Transform& Transform::root()
{
    Transform* t = this;
    while (t->parentTf)
        t = t->parentTf;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const
{
    for (const Transform* t = this; t; t = t->parentTf)
        if (t == &other)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!parentTf)
        return 0;
    auto it = std::find(parentTf->childList.begin(), parentTf->childList.end(), this);
    return static_cast<int>(it - parentTf->childList.begin());
}
} // namespace ft
