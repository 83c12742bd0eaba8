#version 300 es
// A robot's face screen: a mesh whose uvs span one cell of a sheet of faces.
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
in vec3 a_Position;
in vec2 a_Uv;
out vec2 v_Uv;

void main() {
    v_Uv = a_Uv;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
