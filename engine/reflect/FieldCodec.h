#pragma once
// Field codecs: how each kind of field value is written to and read from JSON. The level loader,
// level saving and object cloning all go through these, so a class declares its fields only once.
#include "engine/math/Math.h"
#include "engine/scene/InlineVector.h"
#include "engine/scene/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ft
{
class Component;
class GameObject;
template <typename T> class TypeBuilder;

/// One problem found while reading data: the file, the JSON pointer of the place, and what was expected.
struct LoadProblem
{
    std::string file;
    std::string pointer;
    std::string message;
    /// "FILE: /pointer: message", with bytes that are not printable UTF-8 shown as \xNN escapes, so a
    /// hostile file cannot put raw bytes or terminal controls on the console.
    std::string ToString() const;
};

/// `text` with invalid UTF-8 and control bytes written as \xNN (printable UTF-8 passes unchanged).
std::string EscapeForDisplay(std::string_view text);

/// Reading side. The level loader and the cloner each supply how references and assets resolve.
class LoadContext
{
public:
    virtual ~LoadContext() = default;

    std::string file;
    std::string pointer; ///< JSON pointer of the value being read.
    std::vector<LoadProblem> problems;
    /// Problems past `maxProblems` are only counted: a huge broken file must not exhaust memory
    /// with its own error list.
    static constexpr size_t maxProblems = 1000;
    size_t unlistedProblems = 0;

    void Error(std::string message)
    {
        if (problems.size() < maxProblems)
            problems.push_back({file, pointer, std::move(message)});
        else
            ++unlistedProblems;
    }
    bool HasErrors() const { return !problems.empty(); }

    /// Pushes one JSON pointer segment for the lifetime of the scope.
    class Scope
    {
    public:
        Scope(LoadContext& context, std::string_view segment);
        Scope(LoadContext& context, size_t index) : Scope(context, std::to_string(index)) {}
        ~Scope() { ctx.pointer.resize(previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx;
        size_t previous;
    };

    /// Object (or transform) reference; `assign` may run later, once every object exists.
    virtual void ReadObjectRef(const nlohmann::json& j, std::function<void(GameObject*)> assign);
    /// Component reference of a given C++ type (checked by `accepts`); `typeName` names it in errors.
    virtual void ReadComponentRef(const nlohmann::json& j, std::string_view typeName,
                                  std::function<bool(Component*)> accepts, std::function<void(Component*)> assign);
    /// Validates an asset path and returns its file name on disk, or "" after reporting the problem.
    virtual std::string ResolveAsset(std::string_view assetPath);
};

/// Writing side: how references are written (paths in a level, handles in a clone).
class SaveContext
{
public:
    virtual ~SaveContext() = default;
    virtual nlohmann::json WriteObjectRef(const GameObject* object);
    virtual nlohmann::json WriteComponentRef(const Component* component);
};

/// An asset file under assets/, loaded through T::LoadAsset(fileName, error) and shared by path.
template <typename T> struct AssetRef
{
    std::string path; ///< Relative to assets/, as written in the level.
    std::shared_ptr<T> asset;
    T* get() const { return asset.get(); }
    T* operator->() const { return asset.get(); }
    explicit operator bool() const { return asset != nullptr; }
};

template <typename V, typename = void> struct FieldCodec;

template <typename T, typename = void> struct IsRecordType : std::false_type
{
};
template <typename T>
struct IsRecordType<T, std::enable_if_t<std::is_class_v<T> && !std::is_base_of_v<Component, T>>>
    : std::bool_constant<requires(TypeBuilder<T>& b) { T::Describe(b); }>
{
};

template <> struct FieldCodec<bool>
{
    static std::string TypeName() { return "bool"; }
    static nlohmann::json Write(const bool& v, SaveContext&) { return v; }
    static void Read(bool& v, const nlohmann::json& j, LoadContext& ctx)
    {
        if (j.is_boolean())
            v = j.get<bool>();
        else
            ctx.Error("expected true or false");
    }
};
template <> struct FieldCodec<int>
{
    static std::string TypeName() { return "int"; }
    static nlohmann::json Write(const int& v, SaveContext&) { return v; }
    static void Read(int& v, const nlohmann::json& j, LoadContext& ctx);
};
template <> struct FieldCodec<float>
{
    static std::string TypeName() { return "float"; }
    static nlohmann::json Write(const float& v, SaveContext&) { return v; }
    static void Read(float& v, const nlohmann::json& j, LoadContext& ctx);
};
template <> struct FieldCodec<double>
{
    static std::string TypeName() { return "float"; }
    static nlohmann::json Write(const double& v, SaveContext&) { return v; }
    static void Read(double& v, const nlohmann::json& j, LoadContext& ctx);
};
template <> struct FieldCodec<std::string>
{
    static std::string TypeName() { return "string"; }
    static nlohmann::json Write(const std::string& v, SaveContext&) { return v; }
    static void Read(std::string& v, const nlohmann::json& j, LoadContext& ctx)
    {
        if (j.is_string())
            v = j.get<std::string>();
        else
            ctx.Error("expected a string");
    }
};
template <> struct FieldCodec<Vec2>
{
    static std::string TypeName() { return "Vec2"; }
    static nlohmann::json Write(const Vec2& v, SaveContext&) { return {v.x, v.y}; }
    static void Read(Vec2& v, const nlohmann::json& j, LoadContext& ctx);
};
template <> struct FieldCodec<Vec3>
{
    static std::string TypeName() { return "Vec3"; }
    static nlohmann::json Write(const Vec3& v, SaveContext&) { return {v.x, v.y, v.z}; }
    static void Read(Vec3& v, const nlohmann::json& j, LoadContext& ctx);
};
template <> struct FieldCodec<Vec4>
{
    static std::string TypeName() { return "Vec4"; }
    static nlohmann::json Write(const Vec4& v, SaveContext&) { return {v.x, v.y, v.z, v.w}; }
    static void Read(Vec4& v, const nlohmann::json& j, LoadContext& ctx);
};
/// Rectangles as [x, y, width, height].
template <> struct FieldCodec<Rect>
{
    static std::string TypeName() { return "Rect"; }
    static nlohmann::json Write(const Rect& v, SaveContext&) { return {v.x, v.y, v.width, v.height}; }
    static void Read(Rect& v, const nlohmann::json& j, LoadContext& ctx);
};
/// Rotations are written as Euler degrees.
template <> struct FieldCodec<Quat>
{
    static std::string TypeName() { return "rotation"; }
    static nlohmann::json Write(const Quat& v, SaveContext& ctx);
    static void Read(Quat& v, const nlohmann::json& j, LoadContext& ctx);
};
/// [r, g, b] or [r, g, b, a], 0..1.
template <> struct FieldCodec<Color>
{
    static std::string TypeName() { return "Color"; }
    static nlohmann::json Write(const Color& v, SaveContext&) { return {v.r, v.g, v.b, v.a}; }
    static void Read(Color& v, const nlohmann::json& j, LoadContext& ctx);
};
/// [[time, value], ...] in time order.
template <> struct FieldCodec<Curve>
{
    static std::string TypeName() { return "Curve"; }
    static nlohmann::json Write(const Curve& v, SaveContext&);
    static void Read(Curve& v, const nlohmann::json& j, LoadContext& ctx);
};

/// A list field (any container with clear, resize, indexing and iteration), as a JSON array.
template <typename List, typename V> struct ListCodec
{
    static std::string TypeName() { return "array of " + FieldCodec<V>::TypeName(); }
    static nlohmann::json Write(const List& v, SaveContext& ctx)
    {
        nlohmann::json out = nlohmann::json::array();
        for (const V& e : v)
            out.push_back(FieldCodec<V>::Write(e, ctx));
        return out;
    }
    static void Read(List& v, const nlohmann::json& j, LoadContext& ctx)
    {
        if (!j.is_array())
        {
            ctx.Error("expected an array");
            return;
        }
        // Sized once before reading, so deferred references keep pointing at live elements.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
        {
            LoadContext::Scope scope(ctx, i);
            FieldCodec<V>::Read(v[i], j[i], ctx);
        }
    }
};
template <typename V, typename A> struct FieldCodec<std::vector<V, A>> : ListCodec<std::vector<V, A>, V>
{
};
template <typename V, std::size_t N> struct FieldCodec<InlineVector<V, N>> : ListCodec<InlineVector<V, N>, V>
{
};

template <> struct FieldCodec<ObjectRef>
{
    static std::string TypeName() { return "object reference"; }
    static nlohmann::json Write(const ObjectRef& v, SaveContext& ctx) { return ctx.WriteObjectRef(v.get()); }
    static void Read(ObjectRef& v, const nlohmann::json& j, LoadContext& ctx)
    {
        ctx.ReadObjectRef(j, [&v](GameObject* o) { v = ObjectRef(o); });
    }
};

std::string ComponentTypeNameOf(const std::type_info& type);

template <typename T> struct FieldCodec<ComponentRef<T>>
{
    static std::string TypeName() { return "reference to " + ComponentTypeNameOf(typeid(T)); }
    static nlohmann::json Write(const ComponentRef<T>& v, SaveContext& ctx)
    {
        return ctx.WriteComponentRef(static_cast<const Component*>(v.get()));
    }
    static void Read(ComponentRef<T>& v, const nlohmann::json& j, LoadContext& ctx)
    {
        ctx.ReadComponentRef(
            j, ComponentTypeNameOf(typeid(T)), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [&v](Component* c) { v = ComponentRef<T>(dynamic_cast<T*>(c)); });
    }
};

template <typename T> struct FieldCodec<AssetRef<T>>
{
    static std::string TypeName() { return "asset"; }
    static nlohmann::json Write(const AssetRef<T>& v, SaveContext&)
    {
        if (v.path.empty())
            return nullptr;
        return nlohmann::json{{"asset", v.path}};
    }
    static void Read(AssetRef<T>& v, const nlohmann::json& j, LoadContext& ctx)
    {
        if (j.is_null())
        {
            v = {};
            return;
        }
        std::string path;
        if (j.is_object() && j.contains("asset") && j["asset"].is_string())
            path = j["asset"].get<std::string>();
        else if (j.is_string())
            path = j.get<std::string>();
        else
        {
            ctx.Error("expected {\"asset\": \"path under assets/\"}");
            return;
        }
        std::string fileName = ctx.ResolveAsset(path);
        if (fileName.empty())
            return;
        std::string error;
        std::shared_ptr<T> loaded = T::LoadAsset(fileName, error);
        if (!loaded)
        {
            ctx.Error("asset '" + path + "' could not be loaded: " + error);
            return;
        }
        v.path = path;
        v.asset = std::move(loaded);
    }
};

/// True for an asset path that stays inside assets/: relative, no "..", no backslash, no empty part.
bool IsSafeAssetPath(std::string_view path);
} // namespace ft
