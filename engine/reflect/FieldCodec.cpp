/*
 * Turns JSON values into C++ fields and back, and reports malformed input together with its place
 * in the document. The int, float, vector, rectangle, rotation, colour and curve readers assign
 * their target only once the whole value has passed, so a rejected value leaves the field as it
 * was. Errors go to the LoadContext, whose pointer is extended by a Scope for each nested element.
 * The base contexts handle only null object and component references; a derived context overrides
 * them to support real ones.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/core/Paths.h"
#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <limits>
#include <typeindex>

namespace ft
{
// The old pointer length is remembered before the segment is added. Escaping works one character
// at a time, so the '~' of an escape is not escaped again: the segment "a/b~c" is appended as
// "/a~1b~0c".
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

// Copies printable ASCII and well-formed UTF-8 unchanged and writes ASCII control characters and
// malformed bytes as \xNN, so a newline in a key shows as \x0a and cannot split a message over two
// lines.
std::string EscapeForDisplay(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // The parameter is unsigned so that the shift gives a table index of 0 to 15 even for bytes
    // above 0x7F; 0x1B splits into 1 and 11, giving \x1b.
    auto escape = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7F)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A well-formed multi-byte sequence (no overlong forms, no surrogates, at most U+10FFFF).
        size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // The remaining length is checked before the loop reads ahead, so a sequence cut off at
        // the end of the text is escaped instead of read past.
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length >= 3)
        {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // These four lead bytes allow only part of the usual range for the second byte. ED A0
            // 80, for example, would decode to the surrogate U+D800.
            valid = !(c == 0xE0 && second < 0xA0) && !(c == 0xED && second >= 0xA0) &&
                    !(c == 0xF0 && second < 0x90) && !(c == 0xF4 && second >= 0x90);
        }
        if (!valid)
        {
            escape(c);
            // Only the bad byte is skipped, so the text after it is still examined: E2 followed by
            // 'A' gives \xe2 and then a plain A.
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

std::string LoadProblem::ToString() const
{
    return EscapeForDisplay(file) + ": " + (pointer.empty() ? std::string("/") : EscapeForDisplay(pointer)) + ": " +
           EscapeForDisplay(message);
}

void LoadContext::ReadObjectRef(const nlohmann::json& j, std::function<void(GameObject*)> assign)
{
    if (j.is_null())
    {
        assign(nullptr);
        return;
    }
    // The assign callback is not called here, so the field keeps its current value; only JSON null
    // clears it.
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
    // A leading slash makes a path absolute, and a colon or backslash can form a drive letter or a
    // Windows separator, so they are refused on every platform.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // The loop also runs when start equals the size, which catches a trailing slash: "a/" leaves
    // an empty last part and is refused. For "a/b" start ends at 4, past the size of 3.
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
        // The value is read in a wider type and compared before narrowing, so 3000000000 is
        // reported instead of wrapping to a negative int.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        {
            v = static_cast<int>(n);
            return;
        }
    }
    else if (j.is_number_float())
    {
        double d = j.get<double>();
        // Accepts whole numbers written as floats, such as 3.0, and refuses 3.5. The 2e9 limit
        // lies below the largest int, 2147483647, so the cast cannot overflow.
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

// A number that fits a double but not a float would silently become infinity.
static bool InFloatRange(double d) { return std::fabs(d) <= std::numeric_limits<float>::max(); }
static const char* const beyondFloatRange = "the number is beyond the range of a float (about 3.4e38 either way)";

void FieldCodec<float>::Read(float& v, const nlohmann::json& j, LoadContext& ctx)
{
    double d;
    if (!ReadNumber(d, j))
        ctx.Error("expected a number");
    else if (!InFloatRange(d))
        ctx.Error(beyondFloatRange);
    else
        v = static_cast<float>(d);
}

void FieldCodec<double>::Read(double& v, const nlohmann::json& j, LoadContext& ctx)
{
    if (!ReadNumber(v, j))
        ctx.Error("expected a number");
}

/// False when the shape is wrong (the caller says what was expected). A number beyond the float
/// range is reported here, at its own element, and also gives false with `reported` set.
template <int N>
static bool ReadFloats(float* out, const nlohmann::json& j, LoadContext& ctx, bool& reported, size_t minCount = N)
{
    reported = false;
    if (!j.is_array() || j.size() < minCount || j.size() > static_cast<size_t>(N))
        return false;
    // Values are parsed and checked in a local array before any is copied, so out is untouched
    // when the result is false. The size test above keeps the index within N.
    double d[N];
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadNumber(d[i], j[i]))
            return false;
    for (size_t i = 0; i < j.size(); ++i)
        if (!InFloatRange(d[i]))
        {
            // The scope adds the element's index, so a bad third component is reported at ".../2".
            // The loop carries on, giving each element out of range its own error.
            LoadContext::Scope scope(ctx, i);
            ctx.Error(beyondFloatRange);
            reported = true;
        }
    if (reported)
        return false;
    // Only the elements present are written; with a smaller minCount the caller's defaults remain
    // in the rest.
    for (size_t i = 0; i < j.size(); ++i)
        out[i] = static_cast<float>(d[i]);
    return true;
}

void FieldCodec<Vec2>::Read(Vec2& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[2];
    bool reported;
    // When reported is set, the range error has already been logged at its element, and a second
    // message about the shape would mislead. The other fixed-size readers below follow the same
    // pattern.
    if (ReadFloats<2>(f, j, ctx, reported))
        v = {f[0], f[1]};
    else if (!reported)
        ctx.Error("expected [x, y]");
}
void FieldCodec<Vec3>::Read(Vec3& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[3];
    bool reported;
    if (ReadFloats<3>(f, j, ctx, reported))
        v = {f[0], f[1], f[2]};
    else if (!reported)
        ctx.Error("expected [x, y, z]");
}
void FieldCodec<Vec4>::Read(Vec4& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[4];
    bool reported;
    if (ReadFloats<4>(f, j, ctx, reported))
        v = {f[0], f[1], f[2], f[3]};
    else if (!reported)
        ctx.Error("expected [x, y, z, w]");
}
void FieldCodec<Rect>::Read(Rect& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[4];
    bool reported;
    if (ReadFloats<4>(f, j, ctx, reported))
        v = {f[0], f[1], f[2], f[3]};
    else if (!reported)
        ctx.Error("expected [x, y, width, height]");
}
// Rotations are stored as three Euler angles in degrees, not four quaternion components. Different
// angles can describe the same rotation, so the numbers written may differ from those once read.
nlohmann::json FieldCodec<Quat>::Write(const Quat& v, SaveContext& ctx)
{
    return FieldCodec<Vec3>::Write(math::ToEuler(v), ctx);
}
void FieldCodec<Quat>::Read(Quat& v, const nlohmann::json& j, LoadContext& ctx)
{
    float f[3];
    bool reported;
    if (ReadFloats<3>(f, j, ctx, reported))
        v = math::FromEuler({f[0], f[1], f[2]});
    else if (!reported)
        ctx.Error("expected Euler degrees [x, y, z]");
}
void FieldCodec<Color>::Read(Color& v, const nlohmann::json& j, LoadContext& ctx)
{
    // Alpha starts at 1 and three elements are enough, so [0.2, 0.4, 0.6] reads as an opaque
    // colour.
    float f[4] = {1, 1, 1, 1};
    bool reported;
    if (ReadFloats<4>(f, j, ctx, reported, 3))
        v = {f[0], f[1], f[2], f[3]};
    else if (!reported)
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
    // Keys are gathered in a local curve that replaces v only after the last one passes. An empty
    // array is valid and gives a curve without keys.
    Curve c;
    for (size_t i = 0; i < j.size(); ++i)
    {
        float f[2];
        bool reported;
        // Opened before the key is read so that errors inside it carry both indices: a number out
        // of range in the value of key 3 is reported at ".../3/1".
        LoadContext::Scope scope(ctx, i);
        if (!ReadFloats<2>(f, j[i], ctx, reported))
        {
            if (!reported)
                ctx.Error("expected a key [time, value]");
            return;
        }
        // Only a step back in time is refused. Keys at times 0, 1, 1 pass, while 0, 1, 0.5 stops
        // at the third key.
        if (!c.keys.empty() && f[0] < c.keys.back().time)
        {
            ctx.Error("curve keys must be in time order");
            return;
        }
        c.keys.push_back({f[0], f[1]});
    }
    v = std::move(c);
}
} // namespace ft
