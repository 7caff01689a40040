/*
 * Builds a scene object around its transform, attaches components and keeps the object's active
 * state in step with its parents. SetActive changes the object's own flag; RefreshActiveInTree
 * then combines it with the parent's state, has the scene create, enable or disable the
 * components, and descends into the children. Added components go through Attach, which links them
 * to the object before the scene hears of them.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentClasses.h"
#include "engine/scene/Scene.h"

namespace ft
{
ObjectRef::ObjectRef(const GameObject* object)
{
    // An object marked destroyed yields an empty reference even while its handle is still
    // registered.
    if (object && !object->IsDestroyed())
        handle = object->GetHandle();
}

GameObject::GameObject(Scene& scene, std::string objectName) : name(std::move(objectName)), ownerScene(&scene)
{
    handle = HandleTable::Register(this);
    auto t = std::make_unique<Transform>();
    tf = t.get();
    t->owner = this;
    t->typeInfo = component_classes::Find(std::type_index(typeid(Transform)));
    // The transform does not go through Attach, so its owner and type are set here, and it is
    // marked created and started by hand.
    t->created = true;
    t->started = true;
    componentList.push_back(std::move(t));
}

GameObject::~GameObject() { HandleTable::Unregister(handle); }

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        Log::Error("GameObject '" + name + "': layer " + std::to_string(layer) + " is outside 0..31");
        // For example, -3 becomes 0 and 40 becomes 31.
        layer = layer < 0 ? 0 : 31;
    }
    layerIndex = layer;
}

std::string GameObject::Path() const
{
    std::string path = name;
    for (Transform* p = tf->parent(); p; p = p->parent())
        path = p->gameObject().name + "/" + path;
    return path;
}

void GameObject::SetActive(bool on)
{
    if (on == activeFlag)
        return;
    activeFlag = on;
    Transform* parent = tf->parent();
    RefreshActiveInTree(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInTree(bool parentActive)
{
    bool now = parentActive && activeFlag && !destroyed;
    if (now != activeInTree)
    {
        activeInTree = now;
        ownerScene->StructureChanged();
        // Indexed, with the size read again each round, so a component appended during these calls
        // neither breaks the loop nor is missed.
        for (size_t i = 0; i < componentList.size(); ++i)
        {
            Component& c = *componentList[i];
            if (c.destroyed || &c == tf)
                continue;
            if (now)
            {
                // A component added while the object was inactive may still await its creation
                // step, which runs now instead of a plain Enable.
                if (!c.created)
                    ownerScene->RunCreation(c);
                else if (c.enabledFlag)
                    ownerScene->Enable(c);
            }
            else
            {
                if (c.enabledFlag && c.created)
                    ownerScene->Disable(c);
                ownerScene->scheduler().StopAll(c);
            }
        }
    }
    // Iterates over a copy, since a change to the child list during the calls would invalidate
    // iterators. A child whose own flag is off stays inactive when its parent turns active.
    for (Transform* child : std::vector<Transform*>(tf->children()))
        child->gameObject().RefreshActiveInTree(activeInTree);
}

Component* GameObject::GetComponent(const TypeInfo* type) const
{
    if (!type)
        return nullptr;
    for (auto& c : componentList)
        if (!c->destroyed && c->typeInfo && component_classes::IsA(*c->typeInfo, *type))
            return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const
{
    return GetComponent(component_classes::Find(typeName));
}

Component* GameObject::AddComponent(std::string_view typeName)
{
    const TypeInfo* type = component_classes::Find(typeName);
    if (!type || !component_classes::CanCreate(*type))
    {
        Log::Error("AddComponent: '" + std::string(typeName) + "' is not a registered component class (on '" +
                   name + "')");
        return nullptr;
    }
    auto c = component_classes::Create(*type);
    Component* ptr = c.get();
    Attach(std::move(c), type);
    return ptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo* type)
{
    Component& ref = *component;
    Attach(std::move(component), type);
    return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type)
{
    Component* c = component.get();
    c->owner = this;
    // Without a given type, the dynamic class is looked up. An unregistered class leaves this
    // null, and lookups by registered type then skip the component.
    c->typeInfo = type ? type : component_classes::Find(std::type_index(typeid(*c)));
    componentList.push_back(std::move(component));
    ownerScene->StructureChanged();
    // Comes last, so the component is already in the list and has its owner and type when the
    // scene receives it.
    ownerScene->Created(*c);
}
} // namespace ft
