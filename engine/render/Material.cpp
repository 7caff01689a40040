/*
 * Keeps a material's properties in three maps keyed by name and converts materials to and from
 * JSON. LoadAsset parses a file, hands the object to FromJson and remembers the result by file
 * name, while the field codec at the end chooses between null, an asset reference and an inline
 * object. Problems collect in a LoadContext, and a material that adds one is dropped whole. The
 * loader stores properties through the same setters that code uses, so both kinds of material
 * behave alike afterwards.
 */
#include "engine/render/Material.h"

#include "engine/render/AssetPath.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <fstream>

namespace ft {
Material::Material(Shader* shader) : shaderPtr(shader) {}

// The asset path is left out on purpose: with an empty path the codec writes the copy inline, with
// its own values. Textures are shared with the original, not duplicated.
Material::Material(const Material& other)
    : name(other.name.empty() ? std::string("Material (Instance)") : other.name + " (Instance)"),
      shaderPtr(other.shaderPtr), floatProps(other.floatProps), colorProps(other.colorProps),
      textureProps(other.textureProps)
{}

void Material::SetColor(std::string_view property, const Color& c)
{
    // The map's std::less<> comparator lets find take a string_view directly, so a std::string is
    // built just when a new key goes in.
    if (auto it = colorProps.find(property); it != colorProps.end())
        it->second = c;
    else
        colorProps.emplace(std::string(property), c);
}

Color Material::GetColor(std::string_view property) const
{
    auto it = colorProps.find(property);
    return it == colorProps.end() ? Color::White() : it->second;
}

void Material::SetFloat(std::string_view property, float value)
{
    if (auto it = floatProps.find(property); it != floatProps.end())
        it->second = value;
    else
        floatProps.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property, float fallback) const
{
    auto it = floatProps.find(property);
    return it == floatProps.end() ? fallback : it->second;
}

bool Material::HasProperty(std::string_view property) const
{
    // A texture stored as null still counts, since the key exists.
    return floatProps.count(property) || colorProps.count(property) || textureProps.count(property);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture)
{
    if (auto it = textureProps.find(property); it != textureProps.end())
        it->second = std::move(texture);
    else
        textureProps.emplace(std::string(property), std::move(texture));
}

// The material keeps ownership of the result. Null means either that the property was never set or
// that a null texture was stored.
Texture* Material::GetTexture(std::string_view property) const
{
    auto it = textureProps.find(property);
    return it == textureProps.end() ? nullptr : it->second.get();
}

// Unlike GetTexture this hands out shared ownership, so the caller can keep the texture after the
// material drops it.
std::shared_ptr<Texture> Material::mainTexture() const
{
    auto it = textureProps.find("_MainTex");
    return it == textureProps.end() ? nullptr : it->second;
}

const std::shared_ptr<Material>& Material::Default()
{
    // Built on the first call, so the shader lookup runs then and not at program start. All
    // callers get the same object, and a change made to it shows everywhere it is drawn.
    static const std::shared_ptr<Material> fallback = [] {
        auto m = std::make_shared<Material>(Shader::TryFind("Diffuse"));
        m->name = "Default-Material";
        return m;
    }();
    return fallback;
}

// --- JSON ------------------------------------------------------------------------------------

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, LoadContext& ctx)
{
    if (!j.is_object())
    {
        ctx.Error("expected a material object {\"shader\": ..., \"color\": ...}");
        return nullptr;
    }
    // The context may already hold problems from other parts of a level, so success is judged by
    // whether this call added more.
    size_t before = ctx.problems.size();
    auto material = std::make_shared<Material>(Shader::TryFind("Diffuse"));
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        LoadContext::Scope scope(ctx, key);
        if (key == "shader")
        {
            // Null is valid here and clears the default shader; ToJson writes null for a material
            // without one.
            if (value.is_null())
                material->shaderPtr = nullptr;
            else if (!value.is_string())
                ctx.Error("expected a shader name");
            else if (Shader* s = Shader::TryFind(value.get<std::string>()))
                material->shaderPtr = s;
            else
                ctx.Error("Shader not found: " + value.get<std::string>());
        }
        else if (key == "name")
            FieldCodec<std::string>::Read(material->name, value, ctx);
        else if (key == "color")
        {
            // Keys come in sorted order, so "color" is read before "colors", and a "_Color" entry
            // in "colors" wins over this one.
            Color c;
            FieldCodec<Color>::Read(c, value, ctx);
            material->SetColor(c);
        }
        else if (key == "floats" || key == "colors" || key == "textures")
        {
            if (!value.is_object())
            {
                // Reading goes on after an error, so one load can report several problems.
                ctx.Error("expected an object of properties by name");
                continue;
            }
            for (auto p = value.begin(); p != value.end(); ++p)
            {
                LoadContext::Scope inner(ctx, p.key());
                if (key == "floats")
                {
                    float f = 0.0f;
                    FieldCodec<float>::Read(f, p.value(), ctx);
                    material->SetFloat(p.key(), f);
                }
                else if (key == "colors")
                {
                    Color c;
                    FieldCodec<Color>::Read(c, p.value(), ctx);
                    material->SetColor(p.key(), c);
                }
                else
                {
                    std::shared_ptr<Texture> t;
                    FieldCodec<std::shared_ptr<Texture>>::Read(t, p.value(), ctx);
                    material->SetTexture(p.key(), std::move(t));
                }
            }
        }
        else
            ctx.Error("unknown material key (expected shader, name, color, floats, colors or textures)");
    }
    return ctx.problems.size() == before ? material : nullptr;
}

nlohmann::json Material::ToJson() const
{
    SaveContext save;
    nlohmann::json out;
    out["shader"] = shaderPtr ? nlohmann::json(shaderPtr->name()) : nlohmann::json(nullptr);
    if (!name.empty())
        out["name"] = name;
    // These start as empty objects because a default json value is null, which FromJson would
    // reject for a property group.
    nlohmann::json f = nlohmann::json::object(), c = nlohmann::json::object(), t = nlohmann::json::object();
    for (const auto& [k, v] : floatProps)
        f[k] = v;
    // The main colour goes out here as "_Color", so the "color" shorthand is not written.
    for (const auto& [k, v] : colorProps)
        c[k] = FieldCodec<Color>::Write(v, save);
    for (const auto& [k, v] : textureProps)
        t[k] = FieldCodec<std::shared_ptr<Texture>>::Write(v, save);
    out["floats"] = f;
    out["colors"] = c;
    out["textures"] = t;
    return out;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& fileName, std::string& error)
{
    // Weak pointers let a material be freed once its last user drops it; the next load then reads
    // the file again. While it is in use, later edits to the file are not picked up.
    static std::map<std::string, std::weak_ptr<Material>> cache;
    if (auto it = cache.find(fileName); it != cache.end())
        if (auto alive = it->second.lock())
            return alive;
    std::string relative = AssetPathOf(fileName);
    std::ifstream in(fileName);
    if (!in)
    {
        error = "cannot open " + fileName;
        return nullptr;
    }
    nlohmann::json j;
    try
    {
        in >> j;
    }
    catch (const nlohmann::json::exception& e)
    {
        error = (relative.empty() ? fileName : relative) + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    LoadContext ctx;
    ctx.file = relative.empty() ? fileName : relative;
    std::shared_ptr<Material> material = FromJson(j, ctx);
    if (!material)
    {
        for (const LoadProblem& p : ctx.problems)
            error += (error.empty() ? "" : "; ") + p.ToString();
        return nullptr;
    }
    // A non-empty path makes the codec save a reference to the file instead of the properties.
    material->assetPath = relative;
    if (material->name.empty())
        material->name = relative.empty() ? fileName : relative;
    // Stored after every check has passed, so a file that failed is read afresh next time.
    cache[fileName] = material;
    return material;
}

nlohmann::json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, SaveContext&)
{
    if (!v)
        return nullptr;
    if (!v->assetPath.empty())
        return nlohmann::json{{"asset", v->assetPath}};
    return v->ToJson();
}

void FieldCodec<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& v, const nlohmann::json& j,
                                                 LoadContext& ctx)
{
    if (j.is_null())
    {
        v.reset();
        return;
    }
    if (j.is_string() || (j.is_object() && j.contains("asset")))
    {
        AssetRef<Material> ref;
        FieldCodec<AssetRef<Material>>::Read(ref, j, ctx);
        // A reference that did not resolve leaves the field's previous material in place.
        if (ref)
            v = ref.asset;
        return;
    }
    // FromJson has already reported its problems to the context, so on failure the old value
    // simply stays.
    if (auto m = Material::FromJson(j, ctx))
        v = std::move(m);
}
} // namespace ft
