// Untextured 2D drawing: vertex colour (0..255) tinted by the draw colour.
attribute vec3 IN_position;
attribute vec4 IN_vertexcolour;

uniform mat4 worldmatrix;
uniform mat4 viewmatrix;
uniform mat4 projectionmatrix;
uniform vec4 displaycolour;

varying lowp vec4 v_colour;

void main()
{
    gl_Position = projectionmatrix * viewmatrix * worldmatrix * vec4(IN_position, 1.0);
    v_colour = IN_vertexcolour * (1.0 / 255.0) * displaycolour;
}
