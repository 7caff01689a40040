// The class registry's answers to the scene's questions about component classes.
#include "engine/scene/ComponentClasses.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace ft::component_classes
{
std::string_view Name(const TypeInfo& type) { return type.name; }

bool IsA(const TypeInfo& type, const TypeInfo& base) { return type.IsA(&base); }

const TypeInfo* Find(std::type_index cppType) { return TypeRegistry::Global().Find(cppType); }

const TypeInfo* Find(std::string_view name) { return TypeRegistry::Global().Find(name); }

// Create tests only for a factory, so this is the check that also rules out types that are not
// components.
bool CanCreate(const TypeInfo& type) { return type.isComponent && static_cast<bool>(type.create); }

std::unique_ptr<Component> Create(const TypeInfo& type) { return type.create ? type.create() : nullptr; }

namespace
{
// References are written as handles; reading maps those inside the original onto the copy.
struct CloneSave : SaveContext
{
    // Handle index 7, generation 3 becomes {"o": [7, 3]}. A null pointer becomes JSON null, which
    // CloneLoad reads back as a null reference.
    nlohmann::json WriteObjectRef(const GameObject* o) override
    {
        if (!o)
            return nullptr;
        return {{"o", {o->GetHandle().index, o->GetHandle().generation}}};
    }
    nlohmann::json WriteComponentRef(const Component* c) override
    {
        if (!c)
            return nullptr;
        return {{"c", {c->GetHandle().index, c->GetHandle().generation}}};
    }
};

struct CloneLoad : LoadContext
{
    explicit CloneLoad(const std::function<Handle(Handle)>& map) : remap(map) {}
    // Held by reference, so the function must outlive this context; CopyFields keeps both within
    // one call.
    const std::function<Handle(Handle)>& remap;
    Handle Map(const nlohmann::json& pair) const { return remap(Handle{pair[0].get<uint32_t>(), pair[1].get<uint32_t>()}); }
    void ReadObjectRef(const nlohmann::json& j, std::function<void(GameObject*)> assign) override
    {
        assign(j.is_object() && j.contains("o") ? static_cast<GameObject*>(HandleTable::Get(Map(j["o"]))) : nullptr);
    }
    void ReadComponentRef(const nlohmann::json& j, std::string_view, std::function<bool(Component*)> accepts,
                          std::function<void(Component*)> assign) override
    {
        Component* c = j.is_object() && j.contains("c") ? static_cast<Component*>(HandleTable::Get(Map(j["c"])))
                                                          : nullptr;
        // The field's own test decides whether the component fits; a refused one is assigned as
        // null, not left at its old value.
        assign(c && accepts(c) ? c : nullptr);
    }
    std::string ResolveAsset(std::string_view path) override { return LoadContext::ResolveAsset(path); }
};
} // namespace

void CopyFields(std::string_view what, const std::vector<std::pair<const Component*, Component*>>& pairs,
                const std::function<Handle(Handle)>& remap)
{
    CloneSave save;
    CloneLoad load(remap);
    load.file = "Instantiate";
    for (auto& [src, dst] : pairs)
    {
        // Each pair goes through JSON, so the copy gets what the field codecs write and read.
        // References are looked up while reading, so the objects and components that remap leads
        // to must exist before this call, including those later in the list.
        nlohmann::json fields = WriteFields(*src->GetType(), src, save);
        ReadFields(*dst->GetType(), dst, fields, load);
    }
    // Problems from all pairs gather in one context and are logged at the end, so a field that is
    // reported does not keep later pairs from being copied.
    for (const LoadProblem& p : load.problems)
        Log::Error(std::string(what) + ": " + p.pointer + ": " + p.message);
}
} // namespace ft::component_classes
