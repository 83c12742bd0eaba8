#version 300 es
precision mediump float;
uniform vec4 _Color;
uniform vec4 _Tint;
in vec4 v_Color;
in vec3 v_Normal;
out vec4 o_Color;

// World space; the scene is seen along +z, so a light in front of it shines along +z too.
const vec3 TOWARDS_LIGHT = vec3(-0.4, 0.6, -0.7);
const float AMBIENT = 0.35;

void main() {
    float facing = max(dot(normalize(v_Normal), normalize(TOWARDS_LIGHT)), 0.0);
    vec4 surface = v_Color * _Color * _Tint;
    o_Color = vec4(surface.rgb * (AMBIENT + (1.0 - AMBIENT) * facing), surface.a);
}
