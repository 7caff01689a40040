#pragma once
// Shaders by name. Built in: "Diffuse" (lit, flat-shaded, fogged: the default look),
// "Self-Illumin/Diffuse" (the same plus a glow of its own colour, scaled by "_IlluminValue"),
// "Unlit/Color" (plain colour, for interface pieces), and the renderer's hidden helpers. Any
// other name is a file under assets/shaders/NAME.glsl (GLSL ES 3.00 without its #version
// line; `#ifdef VERTEX` / `#ifdef FRAGMENT` sections, the vertex one optional for image
// effects). Sources are read by name at once; they are compiled when first drawn with.
#include <string>
#include <string_view>

namespace ft {
class Shader
{
public:
    enum class Kind
    {
        Mesh,  ///< Draws meshes: the renderer's vertex layout and per-object data.
        Effect ///< Full-screen image effects (Blit); the source image is "_MainTex".
    };

    const std::string& name() const { return shaderName; }
    Kind kind() const { return shaderKind; }
    /// Blended over what is behind instead of writing depth.
    bool transparent() const { return isTransparent; }
    bool builtIn() const { return isBuiltIn; }
    const std::string& vertexSource() const { return vertex; }
    const std::string& fragmentSource() const { return fragment; }

    /// The shader of that name; null (and the error "Shader: Shader not found: NAME") when
    /// there is none.
    static Shader* Find(std::string_view name);
    /// As Find, without reporting a missing shader.
    static Shader* TryFind(std::string_view name);

    Shader(std::string name, Kind kind, std::string vertexSource, std::string fragmentSource, bool transparent,
           bool builtIn);

private:
    std::string shaderName;
    Kind shaderKind;
    std::string vertex;
    std::string fragment;
    bool isTransparent;
    bool isBuiltIn;
};
} // namespace ft
