#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/reflect/FieldCodec.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace ft {
namespace {
// Vertex layout shared by every mesh shader: per-vertex 0..3, per-instance 4..9 (the model
// matrix in four columns, the material colour, and x = "_IlluminValue").
constexpr const char* meshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_color;
layout(location = 9) in vec4 i_params;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_params;
void main()
{
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse transpose of a rotation-scale matrix, without inverting: R S^-1 n = M (n / s^2).
    vec3 s2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz), dot(model[2].xyz, model[2].xyz));
    v_normal = mat3(model) * (a_normal / max(s2, vec3(1e-12)));
    v_worldPos = world.xyz;
    v_uv = a_uv;
    v_color = a_color * i_color;
    v_params = i_params;
    gl_Position = u_viewProj * world;
}
)";

// Lighting and fog shared by the built-in looks; LIT, EMISSION and FOG pick the parts.
constexpr const char* meshFragmentBody = R"(
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
uniform sampler2D _MainTex;
uniform vec3 u_cameraPos;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec3 u_fog; // start, end, on (0 or 1)
out vec4 fragColor;
void main()
{
    vec4 albedo = texture(_MainTex, v_uv) * v_color;
    vec3 rgb = albedo.rgb;
#ifdef LIT
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    rgb = albedo.rgb * (u_ambient + u_sunColor * max(dot(n, u_toSun), 0.0));
#endif
#ifdef EMISSION
    rgb += albedo.rgb * v_params.x;
#endif
    float d = distance(v_worldPos, u_cameraPos);
    float clear = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    rgb = mix(u_fogColor, rgb, mix(1.0, clear, u_fog.z));
    fragColor = vec4(rgb, albedo.a);
}
)";

// Projected circle (or the material's texture) on whatever lies inside the projector's box.
constexpr const char* projectorFragment = R"(#version 300 es
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
uniform mat4 u_projector;
uniform vec3 u_projectorDir;
uniform sampler2D _MainTex;
uniform float u_hasTexture;
uniform vec4 _Color;
uniform vec3 u_cameraPos;
uniform vec3 u_fog;
out vec4 fragColor;
void main()
{
    vec4 p = u_projector * vec4(v_worldPos, 1.0);
    vec3 ndc = p.xyz / p.w;
    if (p.w <= 0.0 || any(greaterThan(abs(ndc), vec3(1.0))))
        discard;
    if (dot(normalize(v_normal), u_projectorDir) >= 0.0)
        discard; // only surfaces that face the projector
    vec2 uv = ndc.xy * 0.5 + 0.5;
    vec4 c;
    if (u_hasTexture > 0.5)
        c = texture(_MainTex, uv);
    else
    {
        float r = length(uv - 0.5) * 2.0;
        float disc = 1.0 - smoothstep(0.96, 1.0, r);
        c = vec4(1.0, 1.0, 1.0, disc * mix(0.3, 1.0, smoothstep(0.82, 0.96, r)));
    }
    c *= _Color;
    float d = distance(v_worldPos, u_cameraPos);
    c.a *= mix(1.0, clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0), u_fog.z);
    fragColor = c;
}
)";

constexpr const char* blitVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main()
{
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

constexpr const char* blitFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main()
{
    fragColor = texture(_MainTex, v_uv);
}
)";

std::string MeshFragment(const char* defines)
{
    return std::string("#version 300 es\n") + defines + meshFragmentBody;
}

std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry()
{
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    if (shaders.empty())
    {
        auto add = [](std::string name, Shader::Kind kind, std::string vs, std::string fs, bool transparent) {
            std::string key = name;
            shaders.emplace(
                key, std::make_unique<Shader>(std::move(name), kind, std::move(vs), std::move(fs), transparent, true));
        };
        add("Diffuse", Shader::Kind::Mesh, meshVertex, MeshFragment("#define LIT\n"), false);
        add("Self-Illumin/Diffuse", Shader::Kind::Mesh, meshVertex, MeshFragment("#define LIT\n#define EMISSION\n"),
            false);
        add("Transparent/Diffuse", Shader::Kind::Mesh, meshVertex, MeshFragment("#define LIT\n"), true);
        add("Unlit/Color", Shader::Kind::Mesh, meshVertex, MeshFragment(""), false);
        add("Unlit/Transparent", Shader::Kind::Mesh, meshVertex, MeshFragment(""), true);
        add("Hidden/Line", Shader::Kind::Mesh, meshVertex, MeshFragment(""), true);
        add("Hidden/Projector", Shader::Kind::Mesh, meshVertex, projectorFragment, true);
        add("Hidden/Blit", Shader::Kind::Effect, blitVertex, blitFragment, false);
    }
    return shaders;
}

// Reads assets/shaders/NAME.glsl into a shader, or returns null.
std::unique_ptr<Shader> LoadShaderFile(std::string_view name)
{
    std::string relative = "shaders/" + std::string(name) + ".glsl";
    if (!IsSafeAssetPath(relative))
        return nullptr;
    std::ifstream in(Paths::Asset(relative));
    if (!in)
        return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    // A file may carry its own #version line; the engine supplies it.
    if (body.rfind("#version", 0) == 0)
        body.erase(0, body.find('\n') == std::string::npos ? body.size() : body.find('\n') + 1);
    bool mesh = body.find("#pragma mesh") != std::string::npos;
    bool transparent = body.find("#pragma transparent") != std::string::npos;
    bool ownVertex = body.find("#ifdef VERTEX") != std::string::npos;
    std::string vs = ownVertex ? "#version 300 es\n#define VERTEX\n" + body : (mesh ? meshVertex : blitVertex);
    std::string fs = "#version 300 es\n#define FRAGMENT\n" + body;
    return std::make_unique<Shader>(std::string(name), mesh ? Shader::Kind::Mesh : Shader::Kind::Effect, std::move(vs),
                                    std::move(fs), transparent, false);
}
} // namespace

Shader::Shader(std::string name, Kind kind, std::string vertexSource, std::string fragmentSource, bool transparent,
               bool builtIn)
    : shaderName(std::move(name)), shaderKind(kind), vertex(std::move(vertexSource)),
      fragment(std::move(fragmentSource)), isTransparent(transparent), isBuiltIn(builtIn)
{}

Shader* Shader::TryFind(std::string_view name)
{
    auto& shaders = Registry();
    if (auto it = shaders.find(name); it != shaders.end())
        return it->second.get();
    std::unique_ptr<Shader> loaded = LoadShaderFile(name);
    if (!loaded)
        return nullptr;
    Shader* out = loaded.get();
    shaders.emplace(std::string(name), std::move(loaded));
    return out;
}

Shader* Shader::Find(std::string_view name)
{
    Shader* s = TryFind(name);
    if (!s)
        Log::Error("Shader: Shader not found: " + std::string(name));
    return s;
}
} // namespace ft
