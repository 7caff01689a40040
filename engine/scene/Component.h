#pragma once
// The component base: a behaviour attached to an object, driven by the scene's frame loop.
#include "engine/math/Math.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ft
{
class GameObject;
class Transform;
class Scene;
class Engine;
struct TypeInfo;
struct Collision;
class Collider;
struct RenderImage;
class Routine;
class MessageArg;
template <typename T> class TypeBuilder;

class Component
{
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    FT_POOLED_ALLOCATION

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    const TypeInfo* GetType() const { return typeInfo; }
    /// Registered class name, or "Component" for an unregistered class.
    std::string_view TypeName() const;
    Handle GetHandle() const { return handle; }

    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lookups on the own object (shortcuts for gameObject().GetComponent...).
    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Lifecycle hooks, in the order the frame loop calls them.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate(float dt);
    virtual void OnUpdate(float dt);
    virtual void OnLateUpdate(float dt);
    virtual void OnCollisionBegin(const Collision&) {}
    virtual void OnCollisionContinue(const Collision&) {}
    virtual void OnCollisionEnd(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnGui();
    /// Image-effect stage: read `source`, write `destination`. Only called on components that ask.
    virtual void OnPostRender(RenderImage& source, RenderImage& destination);
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnDestroy() {}

    // Routines and delayed invocation, owned by the scene and stopped with this component.
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    /// Calls the registered operation `method` after `delaySeconds` of game time.
    void Invoke(std::string_view method, float delaySeconds);
    void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    /// Phase membership bits; a hook left at the base implementation clears its bit on first call.
    enum Hook : uint8_t
    {
        HookFixedUpdate = 1u << 0,
        HookUpdate = 1u << 1,
        HookLateUpdate = 1u << 2,
        HookGui = 1u << 3,
        HookPostRender = 1u << 4,
    };

private:
    friend class GameObject;
    friend class Scene;
    friend class TypeRegistry;
    GameObject* owner = nullptr;
    const TypeInfo* typeInfo = nullptr;
    Handle handle;

public:
    // One byte, beside the flags: the header is 40 bytes, which leaves room in its cache line
    // for a derived class's first fields.
    uint8_t hooks = HookFixedUpdate | HookUpdate | HookLateUpdate | HookGui | HookPostRender;

private:
    bool enabledFlag = true;
    bool created = false;
    bool started = false;
    bool destroyed = false;
    bool enabledCalled = false; // OnEnable ran without a matching OnDisable
};

template <typename T> ComponentRef<T>::ComponentRef(const T* c)
{
    if (c)
        handle = static_cast<const Component*>(c)->GetHandle();
}
} // namespace ft
