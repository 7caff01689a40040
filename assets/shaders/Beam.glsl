// A shaft of light standing over something the player is to find (GLSL ES 3.00; the engine adds
// the #version line). Drawn on a cylinder, see-through, brightest along its middle and fading
// towards its silhouette and its top; the haze dims it far less than solid things, so it shows
// over the base from its far side.
//   _Color      colour; its alpha is the beam's strength
//   _Bottom     world height where it is at full strength
//   _Top        world height where it has faded out
//   _FogAmount  how much of the level's fog it takes (0 none, 1 all)
#pragma mesh
#pragma transparent
#ifdef FRAGMENT
precision highp float;
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_params;
uniform vec3 u_cameraPos;
uniform vec3 u_fogColor;
uniform vec3 u_fog; // start, end, on (0 or 1)
uniform float _Bottom;
uniform float _Top;
uniform float _FogAmount;
out vec4 fragColor;

void main()
{
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    vec3 n = normalize(v_normal);
    // Seen through its middle the shaft is thick, at its edge thin: a soft round look on a
    // cylinder of a few sides.
    float core = abs(dot(n, toEye));
    float up = clamp((v_worldPos.y - _Bottom) / max(_Top - _Bottom, 1e-3), 0.0, 1.0);
    float d = distance(v_worldPos, u_cameraPos);
    float clear = clamp((u_fog.y - d) / max(u_fog.y - u_fog.x, 1e-4), 0.0, 1.0);
    clear = mix(1.0, clear, u_fog.z * clamp(_FogAmount, 0.0, 1.0));
    vec3 rgb = mix(u_fogColor, v_color.rgb, clear);
    float a = v_color.a * mix(0.35, 1.0, core) * (1.0 - up * up);
    fragColor = vec4(rgb, clamp(a, 0.0, 1.0));
}
#endif
