/*
 * Holds the GLSL text of the built-in shaders and hands out Shader objects by name. A lookup goes
 * from Find to TryFind, which searches one map shared by the whole process, then falls back to a
 * file on disk and stores what it loads in that map. The map is filled with the built-ins on first
 * use and owns every shader, so callers get plain pointers they must not delete. Only source text
 * is handled here; no GPU call is made.
 */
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
// Lit surfaces take a hemisphere ambient (sky colour from above, ground colour from below), the
// sun through its shadow map, and repeat their texture in world units when the material asks
// (params.y metres per repeat), so big boxes do not stretch it.
constexpr const char* meshFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
uniform sampler2D _MainTex;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix;
uniform vec4 u_shadow; // on (0 or 1), one texel in map units, normal offset in metres, far fade start
uniform vec3 u_cameraPos;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
uniform vec3 u_ambient;
uniform vec3 u_ambientGround;
uniform vec3 u_fogColor;
uniform vec3 u_fog; // start, end, on (0 or 1)
out vec4 fragColor;

vec2 SurfaceUv(vec3 n)
{
    if (v_params.y <= 0.0)
        return v_uv;
    // The plane the surface faces most: walls read x or z with height, floors x and z.
    vec3 a = abs(n);
    vec3 p = v_worldPos / v_params.y;
    if (a.y >= a.x && a.y >= a.z)
        return p.xz;
    return a.x >= a.z ? p.zy : p.xy;
}

float SunVisibility(vec3 n)
{
    if (u_shadow.x < 0.5)
        return 1.0;
    vec4 p = u_shadowMatrix * vec4(v_worldPos + n * u_shadow.z, 1.0);
    vec3 c = p.xyz / p.w;
    if (any(lessThan(c, vec3(0.0))) || any(greaterThan(c, vec3(1.0))))
        return 1.0;
    // Nine filtered taps (each already four depth tests): soft edges at a phone's cost.
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(u_shadowMap, vec3(c.xy + vec2(float(x), float(y)) * u_shadow.y, c.z));
    lit /= 9.0;
    // Fade out towards the far edge of the shadowed distance instead of ending in a line.
    float d = distance(v_worldPos, u_cameraPos);
    return mix(lit, 1.0, clamp((d - u_shadow.w) / max(u_shadow.w * 0.25, 1e-3), 0.0, 1.0));
}

void main()
{
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    vec4 albedo = texture(_MainTex, SurfaceUv(n)) * v_color;
    vec3 rgb = albedo.rgb;
#ifdef LIT
    vec3 ambient = mix(u_ambientGround, u_ambient, n.y * 0.5 + 0.5);
    float facing = max(dot(n, u_toSun), 0.0);
    float sun = facing > 0.0 ? facing * SunVisibility(n) : 0.0;
    rgb = albedo.rgb * (ambient + u_sunColor * sun);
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

// What casters write into the sun's depth map: depth only.
constexpr const char* shadowCasterFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0);
}
)";

// The sky: the fog colour at the horizon rising to the zenith colour, with a glow around the sun.
constexpr const char* skyFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
uniform mat4 u_inverseViewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec3 u_skyTop;
uniform vec3 u_toSun;
uniform vec3 u_sunColor;
out vec4 fragColor;
void main()
{
    vec4 far = u_inverseViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 rgb = mix(u_fogColor, u_skyTop, pow(up, 0.55));
    float toward = max(dot(dir, u_toSun), 0.0);
    rgb += u_sunColor * (pow(toward, 600.0) * 0.9 + pow(toward, 24.0) * 0.12);
    fragColor = vec4(rgb, 1.0);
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

// The texture coordinate comes from the clip-space corner: (-1, -1) becomes (0, 0) and (1, 1)
// becomes (1, 1). Effect files without a vertex section are paired with this stage too, so their
// fragment code has to read v_uv under that name.
constexpr const char* blitVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
out vec2 v_uv;
void main()
{
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

// Copies the source texel unchanged, alpha included.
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

// Builds one variant of the mesh fragment shader. The defines go between the version line and the
// body because GLSL ES wants #version first, while the #ifdef tests further down need the names
// already set. An empty string leaves out both the lighting and the glow.
std::string MeshFragment(const char* defines)
{
    return std::string("#version 300 es\n") + defines + meshFragmentBody;
}

// std::less<> lets find() compare a string_view with the keys directly, without building a
// std::string for each lookup.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry()
{
    static std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
    // Entries are added but not erased in this code, so the built-ins are registered on the first
    // call only.
    if (shaders.empty())
    {
        auto add = [](std::string name, Shader::Kind kind, std::string vs, std::string fs, bool transparent) {
            // The key is a separate copy because name is moved into the Shader within the same
            // call, and the order in which arguments are evaluated is not fixed.
            std::string key = name;
            shaders.emplace(
                key, std::make_unique<Shader>(std::move(name), kind, std::move(vs), std::move(fs), transparent, true));
        };
        add("Diffuse", Shader::Kind::Mesh, meshVertex, MeshFragment("#define LIT\n"), false);
        // The glow is added after lighting and before fog: with an "_IlluminValue" of 0.5, half
        // the surface colour is added even in full shadow, and it still fades with distance.
        add("Self-Illumin/Diffuse", Shader::Kind::Mesh, meshVertex, MeshFragment("#define LIT\n#define EMISSION\n"),
            false);
        // Same source as "Diffuse"; only the transparent flag differs.
        add("Transparent/Diffuse", Shader::Kind::Mesh, meshVertex, MeshFragment("#define LIT\n"), true);
        // With no defines the colour is texture times vertex and instance colour, but fog still
        // applies.
        add("Unlit/Color", Shader::Kind::Mesh, meshVertex, MeshFragment(""), false);
        add("Unlit/Transparent", Shader::Kind::Mesh, meshVertex, MeshFragment(""), true);
        add("Hidden/Line", Shader::Kind::Mesh, meshVertex, MeshFragment(""), true);
        // Uses the ordinary mesh vertex stage, so receiving meshes can be drawn again with the
        // same vertex and instance layout.
        add("Hidden/Projector", Shader::Kind::Mesh, meshVertex, projectorFragment, true);
        add("Hidden/Blit", Shader::Kind::Effect, blitVertex, blitFragment, false);
        add("Hidden/ShadowCaster", Shader::Kind::Mesh, meshVertex, shadowCasterFragment, false);
        // The fragment stage turns v_uv back into clip space (0.5 becomes 0, the middle of the
        // view) to find each pixel's view direction.
        add("Hidden/Sky", Shader::Kind::Effect, blitVertex, skyFragment, false);
    }
    return shaders;
}

// Reads assets/shaders/NAME.glsl into a shader, or returns null.
std::unique_ptr<Shader> LoadShaderFile(std::string_view name)
{
    // A slash in the name becomes a folder: "Glow/Soft" reads shaders/Glow/Soft.glsl.
    std::string relative = "shaders/" + std::string(name) + ".glsl";
    // The check comes before the file is opened. A rejected name gives the same null as a missing
    // file, so callers cannot tell the two apart.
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
    // A file with its own vertex section is used whole for both stages, and the define picks the
    // half that applies. Otherwise a built-in vertex stage is used, and the file's inputs must
    // match its outputs: v_worldPos, v_normal, v_uv, v_color and v_params for meshes, v_uv alone
    // for effects.
    std::string vs = ownVertex ? "#version 300 es\n#define VERTEX\n" + body : (mesh ? meshVertex : blitVertex);
    // FRAGMENT is defined even when the file has no sections, so a plain fragment body works as it
    // stands.
    std::string fs = "#version 300 es\n#define FRAGMENT\n" + body;
    return std::make_unique<Shader>(std::string(name), mesh ? Shader::Kind::Mesh : Shader::Kind::Effect, std::move(vs),
                                    std::move(fs), transparent, false);
}
} // namespace

// Stores the text without parsing it, so a GLSL mistake raises no error at this point.
Shader::Shader(std::string name, Kind kind, std::string vertexSource, std::string fragmentSource, bool transparent,
               bool builtIn)
    : shaderName(std::move(name)), shaderKind(kind), vertex(std::move(vertexSource)),
      fragment(std::move(fragmentSource)), isTransparent(transparent), isBuiltIn(builtIn)
{}

Shader* Shader::TryFind(std::string_view name)
{
    auto& shaders = Registry();
    // The map is searched before the disk, so a built-in name wins over a file of the same name,
    // and a file already loaded is not read again.
    if (auto it = shaders.find(name); it != shaders.end())
        return it->second.get();
    std::unique_ptr<Shader> loaded = LoadShaderFile(name);
    // A miss is not remembered: each request for an absent name tries the disk again, and a file
    // added meanwhile is picked up by the next call.
    if (!loaded)
        return nullptr;
    // The pointer is taken before ownership moves into the map, since loaded is null afterwards.
    // It stays valid as the map grows because the Shader lives on the heap and only its owner is
    // stored in the node.
    Shader* out = loaded.get();
    shaders.emplace(std::string(name), std::move(loaded));
    return out;
}

// Logs on every failed call, not just the first, and still returns null, so callers have to check
// the result. Use TryFind where a missing shader is an expected case.
Shader* Shader::Find(std::string_view name)
{
    Shader* s = TryFind(name);
    if (!s)
        Log::Error("Shader: Shader not found: " + std::string(name));
    return s;
}
} // namespace ft
