#version 300 es
precision mediump float;
// MainTexture is the sheet of faces; MainTextureScaleOffset (scale x, y, offset x, y) picks the
// cell the face shows, measured from the sheet's lower-left corner, so a mesh uv of 0..1 covers
// exactly that cell. The sheet's first row is its top: v is turned over before the lookup. The
// picture is not painted: _Tint is left out on purpose, and only _Color dims or colours it.
uniform sampler2D MainTexture;
uniform float MainTextureScaleOffset[4];
uniform vec4 _Color;
in vec2 v_Uv;
out vec4 o_Color;

void main() {
    vec2 cell = v_Uv * vec2(MainTextureScaleOffset[0], MainTextureScaleOffset[1]) +
                vec2(MainTextureScaleOffset[2], MainTextureScaleOffset[3]);
    o_Color = texture(MainTexture, vec2(cell.x, 1.0 - cell.y)) * _Color;
}
