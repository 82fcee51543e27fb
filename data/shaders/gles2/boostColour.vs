// The sprites' colour override: the batches put the override amount of each sprite into the
// first component of the vertex normal ("OverrideColour", 0 none to 1 full).
attribute vec3 IN_position;
attribute vec3 IN_normal;
attribute vec2 IN_uv;
attribute vec4 IN_vertexcolour;

uniform mat4 worldmatrix;
uniform mat4 viewmatrix;
uniform mat4 projectionmatrix;
uniform mat4 texturematrix;
uniform vec4 displaycolour;

varying mediump vec2 v_uv;
varying lowp vec4 v_colour;
varying lowp float v_override;

void main()
{
    gl_Position = projectionmatrix * viewmatrix * worldmatrix * vec4(IN_position, 1.0);
    v_uv = (texturematrix * vec4(IN_uv, 0.0, 1.0)).xy;
    v_colour = IN_vertexcolour * (1.0 / 255.0) * displaycolour;
    v_override = clamp(IN_normal.x, 0.0, 1.0);
}
