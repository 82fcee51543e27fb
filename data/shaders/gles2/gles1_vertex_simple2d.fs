// Texture times vertex colour; USE_ALPHA_TEST drops fragments whose alpha is not above
// ALPHA_TEST_REF.
precision mediump float;

uniform sampler2D diffusetexture;

varying mediump vec2 v_uv;
varying lowp vec4 v_colour;

#ifdef USE_ALPHA_TEST
#ifndef ALPHA_TEST_REF
#define ALPHA_TEST_REF 0.0
#endif
#endif

void main()
{
    vec4 colour = texture2D(diffusetexture, v_uv) * v_colour;
#ifdef USE_ALPHA_TEST
    if (colour.a <= ALPHA_TEST_REF)
    {
        discard;
    }
#endif
    gl_FragColor = colour;
}
