#pragma once
// References that game code keeps to objects, transforms and components. They compare equal to
// none (convert to false) as soon as their target is destroyed.
#include "engine/scene/Handle.h"

#include <type_traits>

namespace ft
{
class GameObject;
class Component;
class Transform;

class ObjectRef
{
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* object);
    GameObject* get() const { return static_cast<GameObject*>(HandleTable::Get(handle)); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    Handle GetHandle() const { return handle; }

private:
    Handle handle;
};

/// A typed reference to a component; T may be any component class, Component included.
template <typename T> class ComponentRef
{
public:
    using element_type = T;
    ComponentRef() = default;
    ComponentRef(std::nullptr_t) {}
    ComponentRef(const T* c);
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    ComponentRef(const ComponentRef<U>& other) : ComponentRef(other.get())
    {
    }
    T* get() const
    {
        // Agents read their references every frame; the slot table is another cache miss each
        // time, and nothing can have gone while nothing was unregistered.
        if (cachedEpoch != HandleTable::Epoch())
        {
            cached = static_cast<T*>(static_cast<Component*>(HandleTable::Get(handle)));
            cachedEpoch = HandleTable::Epoch();
        }
        return cached;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ComponentRef& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    Handle GetHandle() const { return handle; }

private:
    Handle handle;
    mutable T* cached = nullptr;
    mutable uint64_t cachedEpoch = 0; // 0: not looked up yet
};

using TransformRef = ComponentRef<Transform>;
} // namespace ft
