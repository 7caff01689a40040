#include "engine/reflect/FieldCodec.h"

#include "engine/core/Paths.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <limits>
#include <typeindex>

namespace ft
{
LoadContext::Scope::Scope(LoadContext& c, std::string_view segment) : ctx(c), previous(c.pointer.size())
{
    // JSON pointer escaping: '~' -> "~0", '/' -> "~1".
    ctx.pointer += '/';
    for (char ch : segment)
    {
        if (ch == '~')
            ctx.pointer += "~0";
        else if (ch == '/')
            ctx.pointer += "~1";
        else
            ctx.pointer += ch;
    }
}

void LoadContext::ReadObjectRef(const nlohmann::json& j, std::function<void(GameObject*)> assign)
{
    if (j.is_null())
    {
        assign(nullptr);
        return;
    }
    Error("object references cannot be resolved here");
}

void LoadContext::ReadComponentRef(const nlohmann::json& j, std::string_view, std::function<bool(Component*)>,
                                   std::function<void(Component*)> assign)
{
    if (j.is_null())
    {
        assign(nullptr);
        return;
    }
    Error("component references cannot be resolved here");
}

std::string LoadContext::ResolveAsset(std::string_view assetPath)
{
    if (!IsSafeAssetPath(assetPath))
    {
        Error("asset path '" + std::string(assetPath) + "' must be relative to assets/ without '..'");
        return {};
    }
    return Paths::Asset(assetPath);
}

nlohmann::json SaveContext::WriteObjectRef(const GameObject*) { return nullptr; }
nlohmann::json SaveContext::WriteComponentRef(const Component*) { return nullptr; }

bool IsSafeAssetPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::string ComponentTypeNameOf(const std::type_info& type)
{
    if (const TypeInfo* t = TypeRegistry::Global().Find(std::type_index(type)))
        return t->name;
    return "Component";
}

void FieldCodec<int>::Read(int& v, const nlohmann::json& j, LoadContext& ctx)
{
    if (j.is_number_integer())
    {
        auto n = j.get<long long>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        {
            v = static_cast<int>(n);
            return;
        }
    }
    else if (j.is_number_float())
    {
        double d = j.get<double>();
        if (std::floor(d) == d && std::fabs(d) < 2e9)
        {
            v = static_cast<int>(d);
            return;
        }
    }
    ctx.Error("expected a whole number");
}

static bool ReadNumber(double& out, const nlohmann::json& j)
{
    if (!j.is_number())
        return false;
    out = j.get<double>();
    return std::isfinite(out);
}

void FieldCodec<float>::Read(float& v, const nlohmann::json& j, LoadContext& ctx)
{
    double d;
    if (ReadNumber(d, j) && std::fabs(d) <= std::numeric_limits<float>::max())
        v = static_cast<float>(d);
    else
        ctx.Error("expected a number");
}

void FieldCodec<double>::Read(double& v, const nlohmann::json& j, LoadContext& ctx)
{
    if (!ReadNumber(v, j))
        ctx.Error("expected a number");
}

template <int N> static bool ReadFloats(float* out, const nlohmann::json& j, size_t minCount = N)
{
    if (!j.is_array() || j.size() < minCount || j.size() > static_cast<size_t>(N))
        return false;
    for (size_t i = 0; i < j.size(); ++i)
    {
        double d;
        if (!ReadNumber(d, j[i]))
            return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

void FieldCodec<Vec2>::Read(Vec2& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[2];
    if (ReadFloats<2>(f, j))
        v = {f[0], f[1]};
    else
        ctx.Error("expected [x, y]");
}
void FieldCodec<Vec3>::Read(Vec3& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[3];
    if (ReadFloats<3>(f, j))
        v = {f[0], f[1], f[2]};
    else
        ctx.Error("expected [x, y, z]");
}
void FieldCodec<Vec4>::Read(Vec4& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[4];
    if (ReadFloats<4>(f, j))
        v = {f[0], f[1], f[2], f[3]};
    else
        ctx.Error("expected [x, y, z, w]");
}
nlohmann::json FieldCodec<Quat>::Write(const Quat& v, SaveContext& ctx)
{
    return FieldCodec<Vec3>::Write(math::ToEuler(v), ctx);
}
void FieldCodec<Quat>::Read(Quat& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[3];
    if (ReadFloats<3>(f, j))
        v = math::FromEuler({f[0], f[1], f[2]});
    else
        ctx.Error("expected Euler degrees [x, y, z]");
}
void FieldCodec<Color>::Read(Color& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[4] = {1, 1, 1, 1};
    if (ReadFloats<4>(f, j, 3))
        v = {f[0], f[1], f[2], f[3]};
    else
        ctx.Error("expected a colour [r, g, b] or [r, g, b, a]");
}
nlohmann::json FieldCodec<Curve>::Write(const Curve& v, SaveContext&)
{
    nlohmann::json out = nlohmann::json::array();
    for (const Curve::Key& k : v.keys)
        out.push_back({k.time, k.value});
    return out;
}
void FieldCodec<Curve>::Read(Curve& v, const nlohmann::json& j, LoadContext& ctx)
{
    if (!j.is_array())
    {
        ctx.Error("expected a curve [[time, value], ...]");
        return;
    }
    Curve c;
    for (size_t i = 0; i < j.size(); ++i)
    {
        float f[2];
        if (!ReadFloats<2>(f, j[i]))
        {
            LoadContext::Scope scope(ctx, i);
            ctx.Error("expected a key [time, value]");
            return;
        }
        if (!c.keys.empty() && f[0] < c.keys.back().time)
        {
            LoadContext::Scope scope(ctx, i);
            ctx.Error("curve keys must be in time order");
            return;
        }
        c.keys.push_back({f[0], f[1]});
    }
    v = std::move(c);
}
} // namespace ft
