// Plain 2D drawing with the projection alone: positions are already in view space, and the
// vertex colour (0..255) is used without the draw colour.
attribute vec3 IN_position;
attribute vec2 IN_uv;
attribute vec4 IN_vertexcolour;

uniform mat4 projectionmatrix;

varying mediump vec2 v_uv;
varying lowp vec4 v_colour;

void main()
{
    gl_Position = projectionmatrix * vec4(IN_position, 1.0);
    v_uv = IN_uv;
    v_colour = IN_vertexcolour * (1.0 / 255.0);
}
