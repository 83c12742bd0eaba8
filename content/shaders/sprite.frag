#version 300 es
precision mediump float;
// The texture (a white pixel for plain colour) times the vertex colour.
uniform sampler2D u_MainTexture;
in vec2 v_Uv;
in vec4 v_Color;
out vec4 o_Color;

void main() {
    o_Color = texture(u_MainTexture, v_Uv) * v_Color;
}
