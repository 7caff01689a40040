#pragma once
// An object of the level: name, tag, layer, active flags, a transform and components.
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTag.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace ft
{
class Scene;

class GameObject
{
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    FT_POOLED_ALLOCATION
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    ObjectTag tag;

    int layer() const { return layerIndex; }
    /// Layers run 0..31; anything else is clamped and reported.
    void SetLayer(int layer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Scene& scene() const { return *ownerScene; }
    Transform& transform() const { return *tf; }
    Handle GetHandle() const { return handle; }
    ObjectRef ref() const { return ObjectRef(this); }
    /// Path of names from the root ("GameManager/Tower1").
    std::string Path() const;

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const { return activeInTree; }
    void SetActive(bool on);
    bool IsDestroyed() const { return destroyed; }

    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    template <typename T> T* GetComponent() const
    {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed)
                return t;
        return nullptr;
    }
    /// Exact class only, not derived classes.
    template <typename T> T* GetComponentExact() const
    {
        for (auto& c : componentList)
        {
            const Component& comp = *c; // bound first so typeid's operand has no side effects to evaluate
            if (typeid(comp) == typeid(T) && !comp.destroyed)
                return static_cast<T*>(c.get());
        }
        return nullptr;
    }
    template <typename T> void GetComponents(std::vector<T*>& out) const
    {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed)
                out.push_back(t);
    }
    template <typename T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// Self first, then children depth-first; inactive objects skipped unless asked.
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInTree)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : tf->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <typename T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInTree)
            return;
        GetComponents(out);
        for (Transform* child : tf->children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    template <typename T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// Self first, then each parent up to the root.
    template <typename T> T* GetComponentInParent() const
    {
        for (Transform* t = tf; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    /// By registered type, including derived registered types.
    Component* GetComponent(const TypeInfo* type) const;
    Component* GetComponent(std::string_view typeName) const;

    /// Adds a component and runs its creation step (when the object is active).
    template <typename T> T& AddComponent()
    {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        Attach(std::move(owned), nullptr);
        return ref;
    }
    /// By registered class name; returns null (and logs an error) for an unknown name.
    Component* AddComponent(std::string_view typeName);
    Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo* type);

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> component, const TypeInfo* type);
    void RefreshActiveInTree(bool parentActive);

    Scene* ownerScene;
    Transform* tf = nullptr;
    std::vector<std::unique_ptr<Component>> componentList;
    Handle handle;
    int layerIndex = 0;
    bool activeFlag = true;
    bool activeInTree = true;
    bool destroyed = false;
};

template <typename T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }
} // namespace ft
