#version 300 es
// Meshes lit by one light from the upper left in front of the scene, in the vertex colour times
// the material's _Color and _Tint (the tint a part is painted with).
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
in vec3 a_Position;
in vec4 a_Color;
in vec3 a_Normal;
out vec4 v_Color;
out vec3 v_Normal;

void main() {
    v_Color = a_Color;
    v_Normal = mat3(u_Model) * a_Normal;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
