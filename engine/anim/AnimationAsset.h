#pragma once
// Reading animation asset files: JSON objects read through the classes' declared fields, then
// checked by the class itself (T::Finish), and shared by file name while anything holds them.
#include "engine/reflect/TypeRegistry.h"

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>

namespace ft
{
/// Opens and parses a JSON file and hands the object to `read`; "" or the problems, one a line,
/// each as "file: /json/pointer: what was expected".
std::string ReadJsonAsset(const std::string& fileName, const char* what,
                          const std::function<void(const nlohmann::json&, LoadContext&)>& read);

/// The JSON form of a registered record class; null with the problems in `ctx`.
template <typename T> std::shared_ptr<T> ReadAssetRecord(const nlohmann::json& j, LoadContext& ctx, const char* what)
{
    const TypeInfo* type = TypeRegistry::Global().Find<T>();
    if (!type)
    {
        ctx.Error("animation types are not registered");
        return nullptr;
    }
    if (!j.is_object())
    {
        ctx.Error(std::string("expected an object holding ") + what);
        return nullptr;
    }
    const size_t before = ctx.problems.size();
    auto out = std::make_shared<T>();
    ReadFields(*type, out.get(), j, ctx);
    if (ctx.problems.size() == before)
        out->Finish(ctx);
    return ctx.problems.size() == before ? out : nullptr;
}

template <typename T> std::shared_ptr<T> LoadSharedAsset(const std::string& fileName, std::string& error, const char* what)
{
    static std::unordered_map<std::string, std::weak_ptr<T>> loaded;
    if (auto it = loaded.find(fileName); it != loaded.end())
        if (std::shared_ptr<T> hit = it->second.lock())
            return hit;
    std::shared_ptr<T> out;
    error = ReadJsonAsset(fileName, what, [&](const nlohmann::json& j, LoadContext& ctx) { out = ReadAssetRecord<T>(j, ctx, what); });
    if (!error.empty())
        return nullptr;
    for (auto it = loaded.begin(); it != loaded.end();)
        it = it->second.expired() ? loaded.erase(it) : std::next(it);
    loaded[fileName] = out;
    return out;
}
} // namespace ft
