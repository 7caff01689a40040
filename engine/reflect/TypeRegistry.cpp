/*
 * Keeps the descriptions of reflected types and uses them to move an object's fields to and from
 * JSON. The registry owns each TypeInfo through its name map, while the C++ type map only points
 * at the same objects. A TypeInfo finds its base lazily and then caches a flattened field list, so
 * a type's fields and its base must be registered before the first field lookup. WriteFields and
 * ReadFields walk that list and leave each value to the field's own save and load functions.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>

namespace ft
{
TypeRegistry& TypeRegistry::Global()
{
    // Built on the first call, so registration from static initialisers in other source files does
    // not depend on their order.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeInfo::Base() const
{
    if (!baseResolved)
    {
        baseCache = baseType ? TypeRegistry::Global().Find(*baseType) : nullptr;
        // A base registered later resolves on a later call.
        baseResolved = baseCache != nullptr || !baseType;
    }
    return baseCache;
}

bool TypeInfo::IsA(const TypeInfo* other) const
{
    // A type counts as its own kind, and a null `other` gives false.
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == other)
            return true;
    return false;
}

const std::vector<const FieldInfo*>& TypeInfo::AllFields() const
{
    if (!allFieldsBuilt)
    {
        allFields.clear();
        if (const TypeInfo* b = Base())
            allFields = b->AllFields();
        // Inherited fields come first, and a redeclared one moves to the derived position: base
        // [a, b] with derived [a, c] gives [b, a, c]. The entries point into `fields`, which must
        // not change afterwards.
        for (const FieldInfo& f : fields)
        {
            // A derived class may redeclare a base field; the derived declaration wins.
            std::erase_if(allFields, [&](const FieldInfo* e) { return e->name == f.name; });
            allFields.push_back(&f);
        }
        allFieldsBuilt = true;
    }
    return allFields;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    for (const FieldInfo* f : AllFields())
        if (f->name == fieldName)
            return f;
    return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handlerName) const
{
    // Searches from the most derived type upwards, so a derived handler hides a base handler of
    // the same name.
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const HandlerInfo& h : t->handlers)
            if (h.name == handlerName)
                return &h;
    return nullptr;
}

TypeInfo& TypeRegistry::NewType(std::type_index type, std::string name, std::string moduleName)
{
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->moduleName = std::move(moduleName);
    info->cppType = type;
    // Taken before `info` is moved into the map. The object stays at the same heap address, so the
    // reference and the byType pointer remain valid.
    TypeInfo& ref = *info;
    byType[type] = &ref;
    byName[name] = std::move(info);
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    if (auto it = byName.find(name); it != byName.end())
        return it->second.get();
    // "module.Name": the part after the last dot, in that module.
    if (auto dot = name.rfind('.'); dot != std::string_view::npos)
    {
        std::string_view module = name.substr(0, dot), bare = name.substr(dot + 1);
        if (auto it = byName.find(bare); it != byName.end() && it->second->moduleName == module)
            return it->second.get();
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const std::vector<std::string>* TypeRegistry::EnumNames(std::type_index type) const
{
    auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const
{
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : byName)
        out.push_back(info.get());
    return out;
}

std::unique_ptr<Component> TypeRegistry::Create(const TypeInfo& type) const
{
    if (!type.create)
        return nullptr;
    return type.create();
}

// Destroys every TypeInfo, so pointers to types, fields and handlers obtained earlier must not be
// used after this.
void TypeRegistry::Clear()
{
    byName.clear();
    byType.clear();
    enums.clear();
}

nlohmann::json WriteFields(const TypeInfo& type, const void* object, SaveContext& ctx)
{
    // Starts as an empty object because a default json value is null; a type without fields is
    // thus written as {}.
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo* f : type.AllFields())
        out[f->name] = f->save(object, ctx);
    return out;
}

void ReadFields(const TypeInfo& type, void* object, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignoredKeys)
{
    // Driven by the keys in the data, so a field that is absent from `j` keeps the value the
    // object already has. `j` must be an object, since key() throws for an array or a plain value.
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        const std::string& key = it.key();
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end())
            continue;
        // Adds the key to the pointer for errors reported here or inside load, and removes it
        // again on `continue` too.
        LoadContext::Scope scope(ctx, key);
        const FieldInfo* f = type.FindField(key);
        if (!f)
        {
            ctx.Error("unknown field of " + type.name);
            continue;
        }
        f->load(object, it.value(), ctx);
    }
}

std::string MessageArg::KindName() const
{
    // The cases follow the order of the alternatives in MessageArg::Value and must be renumbered
    // if that order changes. Index 8, the std::any, falls to the default.
    switch (value.index())
    {
    case 0:
        return "nothing";
    case 1:
        return "float";
    case 2:
        return "int";
    case 3:
        return "bool";
    case 4:
        return "string";
    case 5:
        return "Vec3";
    case 6:
        return "component";
    case 7:
        return "object";
    default:
        return "record";
    }
}
} // namespace ft
