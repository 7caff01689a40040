#pragma once
// How a surface looks: a shader and its named properties (colours, floats, textures). Material
// assets are JSON files under assets/materials:
//   { "shader": "Diffuse", "color": [0.8, 0.2, 0.1],
//     "floats": {"_IlluminValue": 1}, "colors": {"_Tint": [1, 1, 1, 0.5]},
//     "textures": {"_MainTex": "textures/bricks.png"} }
// "color" is the "_Color" property; "shader" defaults to "Diffuse". A level may also write the
// same object inline where a material is expected.
#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace ft {
class Shader;
class Texture;

class Material
{
public:
    /// A material with no shader draws nothing on meshes and copies plainly in Blit.
    explicit Material(Shader* shader = nullptr);
    /// Same shader and properties; the copy is no longer the asset (it is "NAME (Instance)").
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    Shader* shader() const { return shaderPtr; }
    void SetShader(Shader* s) { shaderPtr = s; }

    /// The main colour, "_Color" (white unless set).
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    void SetColor(std::string_view property, const Color& c);
    /// White when the property was never set.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    /// `fallback` when the property was never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    Texture* GetTexture(std::string_view property) const;
    std::shared_ptr<Texture> mainTexture() const;

    const std::map<std::string, float, std::less<>>& floats() const { return floatProps; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colorProps; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const { return textureProps; }

    /// The file under assets/ it was read from; "" for instances and materials made in code.
    std::string assetPath;

    /// Reads a material file; shared by file name while in use (one object per asset).
    static std::shared_ptr<Material> LoadAsset(const std::string& fileName, std::string& error);
    /// Reads the JSON object form; problems go to `ctx` with their JSON pointers.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, LoadContext& ctx);
    nlohmann::json ToJson() const;

    /// The shared white "Diffuse" material drawn for renderers that have none.
    static const std::shared_ptr<Material>& Default();

private:
    Shader* shaderPtr = nullptr;
    std::map<std::string, float, std::less<>> floatProps;
    std::map<std::string, Color, std::less<>> colorProps;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textureProps;
};

/// A material field: {"asset": "materials/tower.json"} (or the bare path), an inline material
/// object, or null. Written back as the asset path when it is one, otherwise inline.
template <> struct FieldCodec<std::shared_ptr<Material>>
{
    static std::string TypeName() { return "material"; }
    static nlohmann::json Write(const std::shared_ptr<Material>& v, SaveContext& ctx);
    static void Read(std::shared_ptr<Material>& v, const nlohmann::json& j, LoadContext& ctx);
};
} // namespace ft
