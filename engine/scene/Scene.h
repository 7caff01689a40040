#pragma once
// A loaded level: its objects in creation order, the phase lists the frame loop walks, the
// routines scheduler, and the scene systems (physics, navigation, drawing) hooked into the loop.
#include "engine/scene/FrameHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Scheduler.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ft
{
class Engine;

class Scene
{
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return owner; }
    const Time& time() const;
    Scheduler& scheduler() { return routines; }
    const std::string& name() const { return sceneName; }
    /// The level file this scene was loaded from ("" when built in code).
    std::string levelFile;

    /// A new, active object at the origin; its creation steps run at once unless in a batch.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    /// Level loading: creation steps wait until EndBatch, then run in creation order.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return batchDepth > 0; }

    /// Active object by name; "A/B/C" walks down from a root object named A.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Object by name or path, active or not.
    GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    /// Active objects with the tag, in creation order.
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    void FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    /// The first active object's first component of type T, when that component is enabled.
    template <typename T> T* FindObjectOfType() const
    {
        for (void* p : TypeQuery<T>(QueryFirstOnActive))
            if (T* c = static_cast<T*>(p); c->enabled())
                return c;
        return nullptr;
    }
    /// Every component of type T, in object creation order. The answer is kept until objects or
    /// components come or go or an object's active state changes, so asking every frame is cheap.
    template <typename T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        const std::vector<void*>& found = TypeQuery<T>(includeInactive ? QueryAll : QueryActive);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* p : found)
            out.push_back(static_cast<T*>(p));
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objectList; }
    std::vector<GameObject*> RootObjects() const;

    /// Clones an object with its children and components; references inside the copy point into
    /// the copy, references outside it are kept.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);

    /// Destroyed at the end of the frame (or after `delaySeconds` of game time).
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component, float delaySeconds = 0.0f);
    /// Gone now: references turn to none at once; memory is released at the end of the frame.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    /// The scene system of class S, created on first use as S(Scene&).
    template <typename S> S& System()
    {
        auto it = systems.find(std::type_index(typeid(S)));
        if (it != systems.end())
            return static_cast<S&>(*it->second);
        auto created = std::make_unique<S>(*this);
        S& ref = *created;
        AddSystem(std::type_index(typeid(S)), std::move(created));
        return ref;
    }
    template <typename S> S* FindSystem() const
    {
        auto it = systems.find(std::type_index(typeid(S)));
        return it == systems.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    const std::vector<SceneSystem*>& Systems() const { return orderedSystems; }

    // Frame phases, called by Engine::Frame in its documented order.
    void RunStarts();
    void FixedUpdate(float dt);
    void Update(float dt);
    void LateUpdate(float dt);
    void Gui();
    void ApplicationPause(bool paused);
    void FlushDestroyed();
    /// Started, active and enabled components that override the given hook, in start order.
    void CollectWithHook(Component::Hook hook, std::vector<Component*>& out) const;

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
    void Created(Component& c);
    void RunCreation(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void DestroyNow(GameObject& o);
    void DestroyComponentNow(Component& c);
    template <typename Fn> void RunPhase(std::vector<Component*>& list, Component::Hook hook, Fn fn);
    template <typename Fn> void RunPhaseUntimed(std::vector<Component*>& list, Component::Hook hook, Fn fn);
    GameObject* FindImpl(std::string_view nameOrPath, bool activeOnly) const;

    // Kept answers of the searches by component type (see FindObjectsOfType). Each holds T*
    // (cast from the component, so multiple inheritance is right) as void*, for one T and kind.
    enum QueryKind
    {
        QueryActive,        ///< every T on objects active in the hierarchy
        QueryAll,           ///< every T on objects not destroyed
        QueryFirstOnActive, ///< the first T of each active object
        QueryKinds
    };
    struct KeptQuery
    {
        std::vector<void*> found;
        uint64_t version = ~0ull;
    };
    static size_t NewQuerySlot();
    template <typename T> static size_t QuerySlot()
    {
        static const size_t slot = NewQuerySlot();
        return slot;
    }
    template <typename T> const std::vector<void*>& TypeQuery(QueryKind kind) const
    {
        const size_t index = QuerySlot<T>() * QueryKinds + kind;
        if (index >= keptQueries.size())
            keptQueries.resize(index + 1);
        KeptQuery& q = keptQueries[index];
        if (q.version == structureVersion)
            return q.found;
        q.found.clear();
        for (auto& o : objectList)
        {
            if (o->destroyed || (kind != QueryAll && !o->activeInHierarchy()))
                continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed)
                {
                    q.found.push_back(t);
                    if (kind == QueryFirstOnActive)
                        break;
                }
        }
        q.version = structureVersion;
        return q.found;
    }
    /// Objects or components came or went, or an object's active state in the hierarchy changed.
    void StructureChanged() { ++structureVersion; }
    uint64_t structureVersion = 0;
    mutable std::vector<KeptQuery> keptQueries;

    Engine& owner;
    std::string sceneName;
    Scheduler routines;
    std::vector<std::unique_ptr<GameObject>> objectList;
    /// The objects by tag, each list in creation order, so that a search by tag walks only its
    /// matches. New objects are appended; a tag change anywhere (tags count their changes) or an
    /// object leaving the scene has it rebuilt at the next search.
    struct TagIndex
    {
        struct Hash
        {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> lists;
        uint64_t tagChanges = 0;
        bool valid = false;
    };
    mutable TagIndex tagIndex;
    const std::vector<GameObject*>* TaggedObjects(std::string_view tag) const;
    std::vector<Component*> pendingCreation; // batch mode
    std::vector<Component*> pendingStart;
    std::vector<Component*> fixedList, updateList, lateList, guiList, postRenderList;
    std::vector<std::unique_ptr<GameObject>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    struct DelayedDestroy
    {
        ObjectRef object;
        ComponentRef<Component> component;
        double due;
    };
    std::vector<DelayedDestroy> delayedDestroys;
    bool anyDestroyed = false;
    int batchDepth = 0;
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems;
    std::vector<SceneSystem*> orderedSystems;
};
} // namespace ft
