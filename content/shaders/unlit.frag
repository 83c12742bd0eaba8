#version 300 es
precision mediump float;
uniform vec4 _Color;
uniform vec4 _Tint;
in vec4 v_Color;
out vec4 o_Color;

void main() {
    o_Color = v_Color * _Color * _Tint;
}
