// The texture times the vertex colour, with the boost colour added to red, green and blue; the
// alpha is left alone. USE_ALPHA_TEST drops fragments whose alpha is not above ALPHA_TEST_REF.
precision mediump float;

uniform sampler2D DiffuseMap;

varying mediump vec2 v_uv;
varying lowp vec4 v_colour;
varying lowp vec3 v_addColour;

#ifdef USE_ALPHA_TEST
#ifndef ALPHA_TEST_REF
#define ALPHA_TEST_REF 0.0
#endif
#endif

void main()
{
    vec4 colour = texture2D(DiffuseMap, v_uv) * v_colour;
#ifdef USE_ALPHA_TEST
    if (colour.a <= ALPHA_TEST_REF)
    {
        discard;
    }
#endif
    gl_FragColor = vec4(clamp(colour.rgb + v_addColour, 0.0, 1.0), colour.a);
}
