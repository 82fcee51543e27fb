// Textured 2D drawing: vertex batches and meshes. Vertex colours arrive as 0..255 and are
// tinted by the display manager's draw colour.
attribute vec3 IN_position;
attribute vec2 IN_uv;
attribute vec4 IN_vertexcolour;

uniform mat4 worldmatrix;
uniform mat4 viewmatrix;
uniform mat4 projectionmatrix;
uniform mat4 texturematrix;
uniform vec4 displaycolour;

varying mediump vec2 v_uv;
varying lowp vec4 v_colour;

void main()
{
    gl_Position = projectionmatrix * viewmatrix * worldmatrix * vec4(IN_position, 1.0);
    v_uv = (texturematrix * vec4(IN_uv, 0.0, 1.0)).xy;
    v_colour = IN_vertexcolour * (1.0 / 255.0) * displaycolour;
}
