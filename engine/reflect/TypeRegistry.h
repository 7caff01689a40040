#pragma once
// The class registry: create components by name, declared fields (for loading, saving, cloning and
// listing), and operations callable by name. Each class declares itself once in a static Describe:
//
//   void AttackState::Describe(TypeBuilder<AttackState>& type)
//   {
//       type.Base<CooldownableState>()
//           .Field("attackInterval", &AttackState::attackInterval)
//           .Handler("Reload", &AttackState::Reload);
//   }
//   registry.Add<AttackState>("AttackState");   // in the folder's RegisterTypes.cpp
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/MessageArg.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ft
{
struct FieldInfo
{
    std::string name;
    std::string typeName;
    std::function<nlohmann::json(const void* object, SaveContext& ctx)> save;
    std::function<void(void* object, const nlohmann::json& value, LoadContext& ctx)> load;
    /// The object an object-reference field names (none for other fields, or when it is unset).
    std::function<GameObject*(const void* object)> referencedObject;
    /// The field takes a template: an inactive object of the level that is copied at run time.
    bool holdsTemplate = false;
};

struct HandlerInfo
{
    std::string name;
    std::string argTypeName; // "" for none
    /// False when the argument is of the wrong type.
    std::function<bool(Component& target, const MessageArg& arg)> invoke;
};

struct TypeInfo
{
    std::string name;       ///< Registered name, the one level files use.
    std::string moduleName; ///< The framework module the class belongs to ("" for game classes).
    std::type_index cppType = typeid(void);
    std::optional<std::type_index> baseType;
    std::function<std::unique_ptr<Component>()> create; ///< Empty for abstract classes and records.
    std::vector<FieldInfo> fields;                      ///< Own fields in declared order.
    std::vector<HandlerInfo> handlers;
    bool isComponent = false;

    const TypeInfo* Base() const;
    bool IsA(const TypeInfo* other) const;
    /// Base classes' fields first, then this class's.
    const std::vector<const FieldInfo*>& AllFields() const;
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Searches this class, then its bases.
    const HandlerInfo* FindHandler(std::string_view handlerName) const;
    /// "module.name" for framework classes, else the name.
    std::string QualifiedName() const { return moduleName.empty() ? name : moduleName + "." + name; }

private:
    mutable const TypeInfo* baseCache = nullptr;
    mutable bool baseResolved = false;
    mutable std::vector<const FieldInfo*> allFields;
    mutable bool allFieldsBuilt = false;
};

template <typename T> class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& typeInfo) : info(typeInfo) {}

    template <typename B> TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T>, "Base<B>() needs B to be a base class of T");
        info.baseType = std::type_index(typeid(B));
        return *this;
    }

    template <typename V> TypeBuilder& Field(std::string name, V T::*member)
    {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::TypeName();
        f.save = [member](const void* object, SaveContext& ctx) {
            return FieldCodec<V>::Write(Cast(const_cast<void*>(object))->*member, ctx);
        };
        f.load = [member](void* object, const nlohmann::json& value, LoadContext& ctx) {
            FieldCodec<V>::Read(Cast(object)->*member, value, ctx);
        };
        if constexpr (std::is_same_v<V, ObjectRef>)
            f.referencedObject = [member](const void* object) {
                return (Cast(const_cast<void*>(object))->*member).get();
            };
        info.fields.push_back(std::move(f));
        return *this;
    }

    /// Marks the field declared just before as taking a template (an inactive object of the level
    /// that is copied at run time); the level loader warns when it names an active object.
    TypeBuilder& Template()
    {
        if (!info.fields.empty())
            info.fields.back().holdsTemplate = true;
        return *this;
    }

    /// An operation callable by message or delayed invocation: void Method() or void Method(Arg).
    template <typename R, typename C> TypeBuilder& Handler(std::string name, R (C::*method)())
    {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        info.handlers.push_back({std::move(name), "", [method](Component& target, const MessageArg&) {
                                     (static_cast<T&>(target).*method)();
                                     return true;
                                 }});
        return *this;
    }
    template <typename R, typename C, typename A> TypeBuilder& Handler(std::string name, R (C::*method)(A))
    {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        using D = std::remove_cvref_t<A>;
        info.handlers.push_back({std::move(name), MessageArgTraits<D>::Name(), [method](Component& target, const MessageArg& arg) {
                                     std::optional<D> value = MessageArgTraits<D>::Extract(arg);
                                     if (!value)
                                         return false;
                                     (static_cast<T&>(target).*method)(*value);
                                     return true;
                                 }});
        return *this;
    }

private:
    // Components travel as Component* (their base may not sit at offset 0 under multiple
    // inheritance, e.g. with pointer-handler interfaces first); records as the record itself.
    static T* Cast(void* object)
    {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(static_cast<Component*>(object));
        else
            return static_cast<T*>(object);
    }
    TypeInfo& info;
};

class TypeRegistry
{
public:
    /// The one registry of the process; RegisterTypes functions fill it at start-up.
    static TypeRegistry& Global();

    /// Registers a component class (abstract ones too, for their fields and handlers).
    template <typename T> TypeInfo& Add(std::string name, std::string moduleName = {})
    {
        static_assert(std::is_base_of_v<Component, T>, "Add<T> registers components; use Record<T> for records");
        TypeInfo& info = NewType(std::type_index(typeid(T)), std::move(name), std::move(moduleName));
        info.isComponent = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); })
        {
            TypeBuilder<T> builder(info);
            T::Describe(builder);
        }
        return info;
    }

    /// Registers a nested record type (a struct of fields, such as movement settings).
    template <typename T> TypeInfo& Record(std::string name)
    {
        TypeInfo& info = NewType(std::type_index(typeid(T)), std::move(name), {});
        TypeBuilder<T> builder(info);
        T::Describe(builder);
        return info;
    }

    /// Registers an enumeration's member names, numbered from 0 in declared order.
    template <typename E> void Enum(std::vector<std::string> names)
    {
        static_assert(std::is_enum_v<E>);
        enums[std::type_index(typeid(E))] = std::move(names);
    }
    const std::vector<std::string>* EnumNames(std::type_index type) const;

    /// Exact registered name, then "module.name" qualified names.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    template <typename T> const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    std::vector<const TypeInfo*> All() const;

    /// Creates a registered, non-abstract component class; null otherwise.
    std::unique_ptr<Component> Create(const TypeInfo& type) const;

    /// Drops every registration (tests only).
    void Clear();

private:
    TypeInfo& NewType(std::type_index type, std::string name, std::string moduleName);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::type_index, std::vector<std::string>> enums;
};

// Codecs that need the registry: enumerations by name and registered records.
template <typename E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static std::string TypeName() { return "enum"; }
    static nlohmann::json Write(const E& v, SaveContext&)
    {
        const auto* names = TypeRegistry::Global().EnumNames(typeid(E));
        auto i = static_cast<size_t>(v);
        if (names && i < names->size())
            return (*names)[i];
        return static_cast<int>(v);
    }
    static void Read(E& v, const nlohmann::json& j, LoadContext& ctx)
    {
        const auto* names = TypeRegistry::Global().EnumNames(typeid(E));
        if (j.is_string() && names)
        {
            for (size_t i = 0; i < names->size(); ++i)
                if ((*names)[i] == j.get_ref<const std::string&>())
                {
                    v = static_cast<E>(i);
                    return;
                }
        }
        else if (j.is_number_integer())
        {
            auto n = j.get<long long>();
            if (n >= 0 && (!names || n < static_cast<long long>(names->size())))
            {
                v = static_cast<E>(n);
                return;
            }
        }
        std::string expected = "one of";
        if (names)
            for (size_t i = 0; i < names->size(); ++i)
                expected += (i ? ", " : " ") + (*names)[i];
        ctx.Error("expected " + expected + " (or its number)");
    }
};

/// Writes and reads all fields of a registered type (components and records alike). `object` is
/// the Component* of a component (never the derived class pointer), or the record itself.
nlohmann::json WriteFields(const TypeInfo& type, const void* object, SaveContext& ctx);
/// Applies the fields present in `j`; unknown keys are errors unless listed in `ignoredKeys`.
void ReadFields(const TypeInfo& type, void* object, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<std::string_view> ignoredKeys = {});

template <typename R> struct FieldCodec<R, std::enable_if_t<IsRecordType<R>::value>>
{
    static std::string TypeName() { return "record"; }
    static nlohmann::json Write(const R& v, SaveContext& ctx)
    {
        const TypeInfo* type = TypeRegistry::Global().Find<R>();
        return type ? WriteFields(*type, &v, ctx) : nlohmann::json::object();
    }
    static void Read(R& v, const nlohmann::json& j, LoadContext& ctx)
    {
        const TypeInfo* type = TypeRegistry::Global().Find<R>();
        if (!type)
        {
            ctx.Error("record type is not registered");
            return;
        }
        if (!j.is_object())
        {
            ctx.Error("expected an object of " + type->name + " fields");
            return;
        }
        ReadFields(*type, &v, j, ctx);
    }
};
} // namespace ft
