// The texture times the vertex colour, its red, green and blue pulled towards white by the
// override amount (a sprite's flash); the alpha is left alone.
precision mediump float;

uniform sampler2D DiffuseMap;

varying mediump vec2 v_uv;
varying lowp vec4 v_colour;
varying lowp float v_override;

void main()
{
    vec4 colour = texture2D(DiffuseMap, v_uv) * v_colour;
    gl_FragColor = vec4(mix(colour.rgb, vec3(1.0), v_override), colour.a);
}
