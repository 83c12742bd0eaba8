#version 300 es
precision mediump float;
// _MatCap: a sphere's picture lit as the material should look; a normal facing the camera reads
// its centre. It multiplies the vertex colour, _Color and _Tint.
uniform sampler2D _MatCap;
uniform vec4 _Color;
uniform vec4 _Tint;
in vec4 v_Color;
in vec3 v_ViewNormal;
out vec4 o_Color;

void main() {
    vec3 normal = normalize(v_ViewNormal);
    // View space looks along -z; the texture's first row is its top.
    vec2 uv = vec2(normal.x * 0.5 + 0.5, 0.5 - normal.y * 0.5);
    vec4 lit = texture(_MatCap, uv);
    vec4 surface = v_Color * _Color * _Tint;
    o_Color = vec4(surface.rgb * lit.rgb, surface.a);
}
