#version 300 es
// Shapes, lines and plain rectangles of the user interface: one colour a corner, no texture
// (sampling one costs a software rasteriser most of a pixel's time).
uniform mat4 u_ViewProjection;
in vec3 a_Position;
in vec4 a_Color;
out vec4 v_Color;

void main() {
    v_Color = a_Color;
    gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
