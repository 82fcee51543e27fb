// The vertex colour as it is; USE_ALPHA_TEST drops fragments whose alpha is not above
// ALPHA_TEST_REF.
precision mediump float;

varying lowp vec4 v_colour;

#ifdef USE_ALPHA_TEST
#ifndef ALPHA_TEST_REF
#define ALPHA_TEST_REF 0.0
#endif
#endif

void main()
{
#ifdef USE_ALPHA_TEST
    if (v_colour.a <= ALPHA_TEST_REF)
    {
        discard;
    }
#endif
    gl_FragColor = v_colour;
}
