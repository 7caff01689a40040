// Colour precision / palette image effect (GLSL ES 3.00; the engine adds the #version line).
//   _MainTex    the camera's picture
//   _Colors     levels per colour channel (64 by default): each channel is rounded to one of them
//   _usePalette 1: every pixel takes the nearest colour of the _Palette image instead
//   _Palette    palette image; each of its pixels is one palette colour (up to 256 are read)
#ifdef FRAGMENT
precision mediump float;
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform sampler2D _Palette;
uniform float _Colors;
uniform float _usePalette;
out vec4 fragColor;

vec3 NearestInPalette(vec3 c)
{
    ivec2 size = textureSize(_Palette, 0);
    int count = min(size.x * size.y, 256);
    vec3 best = c;
    float bestDistance = 1e9;
    for (int i = 0; i < count; ++i)
    {
        vec3 p = texelFetch(_Palette, ivec2(i % size.x, i / size.x), 0).rgb;
        vec3 d = p - c;
        // Weighted towards green, as the eye is.
        float distance = dot(d * d, vec3(0.3, 0.59, 0.11));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = p;
        }
    }
    return best;
}

void main()
{
    vec4 c = texture(_MainTex, v_uv);
    if (_usePalette > 0.5)
        c.rgb = NearestInPalette(c.rgb);
    else
    {
        float steps = max(_Colors, 2.0) - 1.0;
        c.rgb = floor(c.rgb * steps + 0.5) / steps;
    }
    fragColor = c;
}
#endif
