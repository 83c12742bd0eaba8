#version 300 es
// Meshes in their vertex colours (times the renderer's tint and the material's _Color and
// _Tint), unlit.
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
in vec3 a_Position;
in vec4 a_Color;
out vec4 v_Color;

void main() {
    v_Color = a_Color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
