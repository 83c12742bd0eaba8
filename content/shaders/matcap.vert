#version 300 es
// Meshes shaded from a matcap texture, looked up by the normal as the camera sees it.
uniform mat4 u_ViewProjection;
uniform mat4 u_Model;
uniform mat4 u_View;
in vec3 a_Position;
in vec4 a_Color;
in vec3 a_Normal;
out vec4 v_Color;
out vec3 v_ViewNormal;

void main() {
    v_Color = a_Color;
    v_ViewNormal = mat3(u_View) * mat3(u_Model) * a_Normal;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
