#version 300 es
// Camera-facing particle quads in world units, each in its own colour.
uniform mat4 u_ViewProjection;
in vec3 a_Position;
in vec2 a_Uv;
in vec4 a_Color;
out vec2 v_Uv;
out vec4 v_Color;

void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
