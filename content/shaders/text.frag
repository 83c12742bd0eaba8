#version 300 es
precision mediump float;
// An atlas page holds each glyph's coverage in its red channel; the vertex colour is the text's.
uniform sampler2D u_MainTexture;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

void main() {
    o_Color = vec4(v_Color.rgb, v_Color.a * texture(u_MainTexture, v_Uv).r);
}
