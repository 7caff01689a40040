/*
 * Takes components through their life, answers searches, clones objects and destroys them in two
 * steps. A new component passes through Created and RunCreation into pendingStart; RunStarts then
 * puts it into the phase lists that RunPhase walks. Destruction first runs the closing hooks, sets
 * a flag and unregisters the handle; FlushDestroyed frees the memory later. Until then the plain
 * pointers in the lists stay readable, so FlushDestroyed must not be called from inside a phase or
 * a hook. Kept search answers depend on two counters, structureVersion and the tag change count,
 * so code that alters objects or active states has to call StructureChanged.
 */
#include "engine/scene/Scene.h"

#include "engine/app/Engine.h"
#include "engine/app/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentClasses.h"

#include <algorithm>
#include <map>

namespace ft
{
Scene::Scene(Engine& engine, std::string name) : owner(engine), sceneName(std::move(name)), routines(engine.time) {}

Scene::~Scene()
{
    // Components first (their OnDestroy may still talk to physics or navigation), then systems.
    for (GameObject* root : RootObjects())
        DestroyNow(*root);
    // The lists emptied from here on hold plain pointers into objectList, so they are cleared
    // before the objects are freed.
    routines.StopAll();
    pendingStart.clear();
    fixedList.clear();
    updateList.clear();
    lateList.clear();
    guiList.clear();
    postRenderList.clear();
    tagIndex.valid = false;
    objectList.clear();
    keptQueries.clear();
    graveyard.clear();
    componentGraveyard.clear();
    orderedSystems.clear();
    systems.clear();
}

const Time& Scene::time() const { return owner.time; }

GameObject& Scene::CreateObject(std::string name, Transform* parent)
{
    objectList.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    StructureChanged();
    GameObject& o = *objectList.back();
    // A current index can take the new object at the end of its tag's list, which keeps creation
    // order without a rebuild. If some tag has changed since the index was built, appending would
    // not repair it, so it is marked for rebuilding.
    if (tagIndex.valid && tagIndex.tagChanges == ObjectTag::Changes())
        tagIndex.lists[o.tag.str()].push_back(&o);
    else
        tagIndex.valid = false;
    if (parent)
        o.transform().SetParent(parent, false);
    return o;
}

void Scene::BeginBatch() { ++batchDepth; }

void Scene::EndBatch()
{
    // Only the outermost EndBatch goes on: with a depth of 2 the first call leaves 1 and returns.
    // A call without a matching BeginBatch does nothing.
    if (batchDepth == 0 || --batchDepth > 0)
        return;
    std::vector<Component*> batch;
    // Swapped out first, because a hook run below may open a batch of its own and fill
    // pendingCreation again.
    batch.swap(pendingCreation);
    // One component's OnCreate may destroy another that is still waiting here; a reference then
    // reads as none and that one is skipped.
    std::vector<ComponentRef<Component>> refs(batch.begin(), batch.end());
    for (auto& ref : refs)
        if (Component* c = ref.get(); c && !c->created && c->owner->activeInHierarchy())
            RunCreation(*c);
}

void Scene::Created(Component& c)
{
    if (batchDepth > 0)
    {
        pendingCreation.push_back(&c);
        return;
    }
    // On an inactive object nothing runs here and created stays false.
    if (c.owner->activeInHierarchy())
        RunCreation(c);
}

// Queues the start before calling OnCreate, so a component starts ahead of those it creates in
// that hook outside a batch. OnCreate may destroy its own component, hence the check before
// Enable.
void Scene::RunCreation(Component& c)
{
    c.created = true;
    pendingStart.push_back(&c);
    ComponentRef<Component> alive(&c);
    c.OnCreate();
    if (alive && !c.destroyed)
        Enable(c);
}

// Calls OnEnable only when every condition holds, and does nothing if it was already called.
// enabledCalled pairs the two hooks: each OnEnable is followed by at most one OnDisable, and
// Disable without an earlier OnEnable is silent.
void Scene::Enable(Component& c)
{
    if (!c.created || c.enabledCalled || c.destroyed || !c.enabledFlag || !c.owner->activeInHierarchy())
        return;
    // Set before the hook, so that a nested Enable from inside OnEnable returns at once.
    c.enabledCalled = true;
    c.OnEnable();
}

void Scene::Disable(Component& c)
{
    if (!c.enabledCalled)
        return;
    c.enabledCalled = false;
    c.OnDisable();
}

void Scene::RunStarts()
{
    // Components created by a start are started in the same pass, before any update.
    while (!pendingStart.empty())
    {
        std::vector<Component*> batch;
        batch.swap(pendingStart);
        std::vector<Component*> waiting;
        bool startedAny = false;
        for (Component* c : batch)
        {
            if (c->destroyed)
                continue;
            if (!c->isActiveAndEnabled())
            {
                // Inactive or disabled components are not lost; they wait for a later call.
                waiting.push_back(c);
                continue;
            }
            c->started = true;
            startedAny = true;
            // Joins all five lists whatever hooks it has; RunPhaseUntimed and CollectWithHook look
            // at the hook bits.
            fixedList.push_back(c);
            updateList.push_back(c);
            lateList.push_back(c);
            guiList.push_back(c);
            postRenderList.push_back(c);
            c->OnStart();
        }
        // Those still waiting go back in front of the ones created by the starts above, which
        // keeps creation order.
        pendingStart.insert(pendingStart.begin(), waiting.begin(), waiting.end());
        // Another pass is worth it only if starts added something. With three in the batch, one
        // waiting and two created by starts, pendingStart holds 3 against 1 waiting, so the loop
        // repeats; if those two add nothing, it holds 1 against 1 and stops. Without this test a
        // single disabled component would keep the loop going forever.
        if (!startedAny || pendingStart.size() == waiting.size())
            break;
    }
}

template <typename Fn> void Scene::RunPhase(std::vector<Component*>& list, Component::Hook hook, Fn fn)
{
    if (FrameProfile* profile = owner.profile)
    {
        // The same walk, each component's time charged to its system.
        RunPhaseUntimed(list, hook, [profile, &fn](Component* c) {
            profile->EnterComponent(*c);
            fn(c);
        });
        return;
    }
    RunPhaseUntimed(list, hook, fn);
}

// Calls fn for each active, enabled component in the list. Disabled ones keep their place, so they
// resume in the same order; destroyed ones and those without the hook bit are removed after the
// walk, since erasing during it would shift the indexes and skip a neighbour.
template <typename Fn> void Scene::RunPhaseUntimed(std::vector<Component*>& list, Component::Hook hook, Fn fn)
{
    bool dropped = false;
    for (size_t i = 0; i < list.size(); ++i)
    {
        Component* c = list[i];
        if (c->destroyed || !(c->hooks & hook))
        {
            dropped = true;
            continue;
        }
        if (!c->enabledFlag || !c->owner->activeInHierarchy())
            continue;
        fn(c);
        // The call itself may have cleared the bit, so it is read again.
        if (!(c->hooks & hook))
            dropped = true;
    }
    if (dropped)
        std::erase_if(list, [hook](Component* c) { return c->destroyed || !(c->hooks & hook); });
}

void Scene::FixedUpdate(float dt)
{
    RunPhase(fixedList, Component::HookFixedUpdate, [dt](Component* c) { c->OnFixedUpdate(dt); });
}
void Scene::Update(float dt)
{
    RunPhase(updateList, Component::HookUpdate, [dt](Component* c) { c->OnUpdate(dt); });
}
void Scene::LateUpdate(float dt)
{
    RunPhase(lateList, Component::HookLateUpdate, [dt](Component* c) { c->OnLateUpdate(dt); });
}
void Scene::Gui()
{
    RunPhase(guiList, Component::HookGui, [](Component* c) { c->OnGui(); });
}

// Appends to out without clearing it. A hook with no list of its own adds nothing.
void Scene::CollectWithHook(Component::Hook hook, std::vector<Component*>& out) const
{
    const std::vector<Component*>* list = nullptr;
    switch (hook)
    {
    case Component::HookFixedUpdate:
        list = &fixedList;
        break;
    case Component::HookUpdate:
        list = &updateList;
        break;
    case Component::HookLateUpdate:
        list = &lateList;
        break;
    case Component::HookGui:
        list = &guiList;
        break;
    case Component::HookPostRender:
        list = &postRenderList;
        break;
    }
    if (!list)
        return;
    // The hook bit must be tested here: a list may still hold components without the hook, and no
    // phase above prunes postRenderList.
    for (Component* c : *list)
        if (!c->destroyed && (c->hooks & hook) && c->isActiveAndEnabled())
            out.push_back(c);
}

void Scene::ApplicationPause(bool paused)
{
    // References are gathered first because a callback may create or destroy objects and so change
    // the vectors being walked. Disabled components and those on inactive objects are told too, as
    // long as their OnCreate has run.
    std::vector<ComponentRef<Component>> all;
    for (auto& o : objectList)
        if (!o->destroyed)
            for (auto& c : o->components())
                if (c->created && !c->destroyed)
                    all.emplace_back(c.get());
    for (auto& ref : all)
        if (Component* c = ref.get())
            c->OnApplicationPause(paused);
}

// --- Finding ---------------------------------------------------------------------------------

GameObject* Scene::FindImpl(std::string_view path, bool activeOnly) const
{
    if (path.empty())
        return nullptr;
    // A leading slash limits the search to root objects, even for a single name. "/A/B/C" becomes
    // "A/B/C": first is "A", and "B/C" is looked up below that root. A bare "A" matches at any
    // depth.
    bool rootOnly = path.front() == '/';
    if (rootOnly)
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& o : objectList)
    {
        if (o->destroyed || o->name != first || (activeOnly && !o->activeInHierarchy()))
            continue;
        if ((rootOnly || slash != std::string_view::npos) && o->transform().parent())
            continue;
        if (slash == std::string_view::npos)
            return o.get();
        // If this root lacks the rest of the path, the loop tries the next root of the same name.
        Transform* t = o->transform().Find(path.substr(slash + 1));
        if (t && (!activeOnly || t->gameObject().activeInHierarchy()))
            return &t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath) const { return FindImpl(nameOrPath, true); }
GameObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const { return FindImpl(nameOrPath, false); }

// Rebuilds the index if it is stale, then returns the tag's list or null. The list may include
// objects destroyed but not yet flushed, and inactive ones, so callers filter. Use the pointer at
// once: a later CreateObject or rebuild changes the list.
const std::vector<GameObject*>* Scene::TaggedObjects(std::string_view tag) const
{
    if (!tagIndex.valid || tagIndex.tagChanges != ObjectTag::Changes())
    {
        tagIndex.lists.clear();
        for (auto& o : objectList)
            tagIndex.lists[o->tag.str()].push_back(o.get());
        tagIndex.tagChanges = ObjectTag::Changes();
        tagIndex.valid = true;
    }
    auto it = tagIndex.lists.find(tag);
    return it == tagIndex.lists.end() ? nullptr : &it->second;
}

GameObject* Scene::FindWithTag(std::string_view tag) const
{
    if (const std::vector<GameObject*>* tagged = TaggedObjects(tag))
        for (GameObject* o : *tagged)
            if (!o->destroyed && o->activeInHierarchy())
                return o;
    return nullptr;
}

void Scene::FindObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const
{
    if (const std::vector<GameObject*>* tagged = TaggedObjects(tag))
        for (GameObject* o : *tagged)
            if (!o->destroyed && o->activeInHierarchy())
                out.push_back(o);
}

std::vector<GameObject*> Scene::FindObjectsWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    FindObjectsWithTag(tag, out);
    return out;
}

// Returns a copy, so the destructor can destroy objects while walking it.
std::vector<GameObject*> Scene::RootObjects() const
{
    std::vector<GameObject*> out;
    for (auto& o : objectList)
        if (!o->destroyed && !o->transform().parent())
            out.push_back(o.get());
    return out;
}

// --- Cloning ---------------------------------------------------------------------------------

namespace
{
struct HandleLess
{
    bool operator()(const Handle& a, const Handle& b) const
    {
        // The generation takes part so that two handles sharing an index remain separate keys.
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    }
};
} // namespace

// The pose is applied after parenting, so the copy takes the original's position and rotation
// under any parent.
GameObject* Scene::Instantiate(const GameObject& original, Transform* parent)
{
    return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent)
{
    if (original.IsDestroyed())
        return nullptr;
    // Holds back every OnCreate until the copy's fields and references are filled in. Inside an
    // outer batch the hooks wait for that one to end.
    BeginBatch();
    // Maps each original object, transform and component handle to its copy's handle.
    std::map<Handle, Handle, HandleLess> remap;
    std::vector<std::pair<const Component*, Component*>> pairs;

    std::function<GameObject&(const GameObject&, Transform*)> copy = [&](const GameObject& src,
                                                                        Transform* dstParent) -> GameObject& {
        GameObject& dst = CreateObject(src.name, dstParent);
        remap[src.GetHandle()] = dst.GetHandle();
        remap[src.transform().GetHandle()] = dst.transform().GetHandle();
        // Moves the tag counter only if the text differs from the new object's tag; otherwise the
        // tag index stays usable.
        dst.tag = src.tag;
        dst.layerIndex = src.layerIndex;
        dst.transform().localPos = src.transform().localPos;
        dst.transform().localRot = src.transform().localRot;
        dst.transform().localScl = src.transform().localScl;
        dst.transform().MarkDirty();
        for (auto& c : src.components())
        {
            if (c.get() == &src.transform() || c->destroyed)
                continue;
            const TypeInfo* type = c->typeInfo;
            // A skipped component gets no entry in remap, so references to it inside the copy keep
            // pointing to the original's component.
            if (!type || !component_classes::CanCreate(*type))
            {
                Log::Error("Instantiate: a component of an unregistered class on '" + src.name +
                           "' was not cloned");
                continue;
            }
            Component& made = dst.AddComponent(component_classes::Create(*type), type);
            // Set while creation is held back, so Enable later sees the right flag.
            made.enabledFlag = c->enabledFlag;
            remap[c->GetHandle()] = made.GetHandle();
            pairs.emplace_back(c.get(), &made);
        }
        for (Transform* child : src.transform().children())
            if (!child->gameObject().IsDestroyed())
                copy(child->gameObject(), &dst.transform());
        // Inactive originals give inactive copies; set last so children attach under a known state.
        dst.activeFlag = src.activeFlag;
        return dst;
    };

    // Copied without a parent and attached afterwards. If parent were the original itself,
    // attaching now would add the copy to the children being walked.
    GameObject& root = copy(original, nullptr);
    // Runs once the whole tree exists, so a field may refer to an object copied later than its own
    // component. Handles not in the map lead outside the original and are kept.
    component_classes::CopyFields("Instantiate '" + original.name + "'", pairs, [&remap](Handle h) {
        auto it = remap.find(h);
        return it == remap.end() ? h : it->second;
    });
    if (parent)
        root.transform().SetParent(parent, false);
    root.transform().SetPositionAndRotation(position, rotation);
    // Recompute the active flags top-down now that the hierarchy is complete.
    root.activeInTree = !root.activeFlag; // force a refresh
    StructureChanged();
    root.RefreshActiveInTree(parent ? parent->gameObject().activeInHierarchy() : true);
    EndBatch();
    return &root;
}

// --- Destruction -----------------------------------------------------------------------------

void Scene::Destroy(GameObject* object, float delaySeconds)
{
    if (!object || object->destroyed)
        return;
    // The object stays fully alive until FlushDestroyed finds the time reached: at 10.0 with a
    // delay of 2.5 it is due at 12.5. A negative delay counts as zero. Queuing it twice is
    // harmless, as the second entry finds its reference empty.
    delayedDestroys.push_back({ObjectRef(object), {}, owner.time.time + std::max(0.0f, delaySeconds)});
}

void Scene::Destroy(Component* component, float delaySeconds)
{
    if (!component || component->destroyed)
        return;
    if (component == &component->gameObject().transform())
    {
        Log::Error("Destroy: the transform of '" + component->name() + "' cannot be destroyed alone");
        return;
    }
    delayedDestroys.push_back({{}, ComponentRef<Component>(component), owner.time.time + std::max(0.0f, delaySeconds)});
}

void Scene::DestroyImmediate(GameObject* object)
{
    if (object && !object->destroyed)
        DestroyNow(*object);
}

void Scene::DestroyImmediate(Component* component)
{
    if (component && !component->destroyed && component != &component->gameObject().transform())
        DestroyComponentNow(*component);
}

// Calls OnDisable, then OnDestroy, while the handle is still registered, so references to the
// component work inside both hooks. A component never created gets no OnDestroy. Routines are
// stopped after the hooks, which also catches those started by them. The component stays in its
// owner's list until the flush.
void Scene::DestroyComponentNow(Component& c)
{
    if (c.destroyed)
        return;
    ComponentRef<Component> alive(&c);
    Disable(c);
    if (c.created)
        c.OnDestroy();
    routines.StopAll(c);
    routines.CancelInvoke(c, {});
    c.destroyed = true;
    StructureChanged();
    HandleTable::Unregister(c.handle);
    anyDestroyed = true;
}

// Destroys depth first: children are gone before the object's own components get their OnDestroy.
void Scene::DestroyNow(GameObject& o)
{
    if (o.destroyed)
        return;
    // Walks a copy, because each destroyed child removes itself from this list through DropChild.
    for (Transform* child : std::vector<Transform*>(o.transform().children()))
        DestroyNow(child->gameObject());
    // Indexed, with the size read each time, so the walk survives a hook that adds a component.
    for (size_t i = 0; i < o.componentList.size(); ++i)
        DestroyComponentNow(*o.componentList[i]);
    o.destroyed = true;
    o.activeInTree = false;
    StructureChanged();
    HandleTable::Unregister(o.handle);
    if (Transform* p = o.transform().parentTf)
    {
        p->DropChild(&o.transform());
        o.transform().parentTf = nullptr;
    }
    anyDestroyed = true;
}

void Scene::FlushDestroyed()
{
    double now = owner.time.time;
    if (!delayedDestroys.empty())
    {
        // Due entries are collected first, since OnDestroy may call Destroy and grow
        // delayedDestroys, which must not happen during erase_if. Such new entries wait for the
        // next flush, even with no delay.
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
            // The target was already destroyed some other way, so the entry is dropped.
            if (!d.object && !d.component)
                return true;
            if (d.due <= now)
            {
                due.push_back(d);
                return true;
            }
            return false;
        });
        for (DelayedDestroy& d : due)
        {
            if (GameObject* o = d.object.get())
                DestroyNow(*o);
            else if (Component* c = d.component.get())
                DestroyComponentNow(*c);
        }
    }
    if (!anyDestroyed)
        return;
    // Cleared before the memory is freed, so a destruction set off by a destructor is left for the
    // next flush.
    anyDestroyed = false;
    auto gone = [](Component* c) { return c->destroyed; };
    std::erase_if(pendingStart, gone);
    std::erase_if(pendingCreation, gone);
    std::erase_if(fixedList, gone);
    std::erase_if(updateList, gone);
    std::erase_if(lateList, gone);
    std::erase_if(guiList, gone);
    std::erase_if(postRenderList, gone);
    // Destroyed components of living objects move out one by one; those of destroyed objects stay
    // put and go with their object. Moving leaves null pointers behind, which the erase_if calls
    // remove.
    for (auto& o : objectList)
    {
        auto& list = o->componentList;
        for (auto& c : list)
            if (c->destroyed && !o->destroyed)
                componentGraveyard.push_back(std::move(c));
        if (!o->destroyed)
            std::erase_if(list, [](const std::unique_ptr<Component>& c) { return !c; });
    }
    for (auto& o : objectList)
        if (o->destroyed)
        {
            graveyard.push_back(std::move(o));
            tagIndex.valid = false; // it lists the object that goes now
        }
    std::erase_if(objectList, [](const std::unique_ptr<GameObject>& o) { return !o; });
    StructureChanged();
    // Freed last, when no list above points to them, so destructors that reach the scene find it
    // consistent.
    componentGraveyard.clear();
    graveyard.clear();
}

// Numbers each searched type once, shared by all scenes. TypeQuery turns the number into an index
// with three kinds per type: slot 2 with QueryAll gives 2 * 3 + 1 = 7.
size_t Scene::NewQuerySlot()
{
    static size_t next = 0;
    return next++;
}

// The type must not be present yet, which System checks first: replacing an entry would free a
// system that orderedSystems still points to.
void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system)
{
    SceneSystem* raw = system.get();
    systems[type] = std::move(system);
    orderedSystems.push_back(raw);
    // Stable, so systems of equal Order keep the order in which they were added.
    std::stable_sort(orderedSystems.begin(), orderedSystems.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->Order() < b->Order(); });
}
} // namespace ft
