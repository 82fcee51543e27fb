// The scene material's fragment stage: the lit forward colour, the packed depth of the
// depth-map pass or the flat colour of the wireframe pass, as the defines choose.

#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

varying vec2 v_uv;
varying vec4 v_colour;
varying vec3 v_worldPos;
varying vec3 v_normal;
varying vec3 v_irradiance;

uniform vec4 IN_material_colour;
#ifdef USE_DIFFUSE_TEXTURE
uniform sampler2D IN_texture_diffuse;
#endif
#ifdef USE_TERRAIN_BLENDING
uniform sampler2D IN_texture_secondDiffuse;
#endif
#ifdef USE_TOON_SHADING
uniform sampler2D IN_texture_toon;
uniform vec3 IN_toon_dir;
#endif
#ifdef USE_GLOSS_MAP
uniform sampler2D IN_texture_glossMap;
#endif
uniform vec3 IN_material_ambientcolour;
uniform vec3 IN_scene_eye_pos;
#ifdef USE_SPECULAR
uniform sampler2D IN_texture_skymap_specular;
uniform float IN_material_speclevel;
uniform float IN_material_specpow;
uniform float IN_material_ambientscale;
uniform vec3 IN_material_speccolour;
uniform vec3 IN_material_specdir;
uniform vec3 IN_material_model_origin;
#endif
#ifdef USE_RIM_SHADING
uniform vec3 IN_scene_eye_dir;
uniform vec3 IN_material_rimcolour;
uniform float IN_material_rimpower;
uniform float IN_material_rimscale;
#endif
#ifdef USE_PP_LIGHTING
uniform vec3 IN_omnilight_pos[OMNILIGHT_COUNT];
uniform vec3 IN_omnilight_colour[OMNILIGHT_COUNT];
uniform float IN_omnilight_radius[OMNILIGHT_COUNT];
#endif

const float kAlphaTestReference = 0.5;
const float kTiny = 0.0001;

vec3 SafeNormalise(vec3 v)
{
    float len = length(v);
    return len > 0.0 ? v / len : v;
}

// Depth in [0, 1) spread over four 8-bit channels in steps of 1/255, most significant in red:
// depth = r + g / 255 + b / 255^2 + a / 255^3.
vec4 PackDepth(float depth)
{
    vec4 bits = fract(depth * vec4(1.0, 255.0, 65025.0, 16581375.0));
    return bits - bits.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}

#ifdef USE_SPECULAR
// The reflection map is a sphere map around the reflected view direction.
vec2 SphereMapCoordinates(vec3 r)
{
    float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
    return r.xy / max(m, kTiny) + 0.5;
}
#endif

void main()
{
#if defined(USE_WIREFRAME)
    gl_FragColor = IN_material_colour;
#else
    vec4 diffuse = vec4(1.0);
#ifdef USE_DIFFUSE_TEXTURE
    diffuse = texture2D(IN_texture_diffuse, v_uv);
#endif
#ifdef USE_ALPHA_TEST
    if (diffuse.a < kAlphaTestReference)
    {
        discard;
    }
#endif
#if defined(USE_DEPTH_RENDERING)
    gl_FragColor = PackDepth(gl_FragCoord.z);
#else
    float alpha = diffuse.a * IN_material_colour.a;
#ifdef USE_TERRAIN_BLENDING
    // Terrain paints the second texture where the vertex alpha says.
    diffuse = mix(diffuse, texture2D(IN_texture_secondDiffuse, v_uv), v_colour.a);
#else
    alpha *= v_colour.a;
#endif
    vec3 albedo = diffuse.rgb * IN_material_colour.rgb * v_colour.rgb;
    vec3 n = SafeNormalise(v_normal);
    vec3 toEye = SafeNormalise(IN_scene_eye_pos - v_worldPos);

    // Image-based lighting arrives as irradiance from the vertex stage; fullbright is white.
    vec3 light = v_irradiance * IN_material_ambientcolour;
#ifdef USE_SPECULAR
    light *= IN_material_ambientscale;
#endif
#ifdef USE_TOON_SHADING
    float ramp = dot(n, IN_toon_dir) * 0.5 + 0.5;
    light *= texture2D(IN_texture_toon, vec2(ramp, 0.5)).rgb;
#endif
#ifdef USE_PP_LIGHTING
    for (int i = 0; i < OMNILIGHT_COUNT; ++i)
    {
        vec3 d = IN_omnilight_pos[i] - v_worldPos;
        float distance = length(d);
        float falloff = clamp(1.0 - distance / max(IN_omnilight_radius[i], kTiny), 0.0, 1.0);
        light += IN_omnilight_colour[i] * falloff * max(dot(n, d / max(distance, kTiny)), 0.0);
    }
#endif
    vec3 colour = albedo * light;

#ifdef USE_SPECULAR
    vec3 specular;
#if defined(USE_SPECULAR_MATH)
    vec3 halfway = SafeNormalise(toEye - IN_material_specdir);
    specular = vec3(pow(max(dot(n, halfway), 0.0), max(IN_material_specpow, kTiny)));
#else
    vec3 view = toEye;
#ifdef USE_SPECULAR_SKIPPING
    // Faceted: one view direction for the whole model, from its origin.
    view = SafeNormalise(IN_scene_eye_pos - IN_material_model_origin);
#endif
    specular = texture2D(IN_texture_skymap_specular, SphereMapCoordinates(reflect(-view, n))).rgb;
#endif
    specular *= IN_material_speclevel * IN_material_speccolour;
#ifdef USE_GLOSS_MAP
    specular *= texture2D(IN_texture_glossMap, v_uv).r;
#endif
    colour += specular;
#endif

#ifdef USE_RIM_SHADING
    float facing = max(dot(n, -IN_scene_eye_dir), 0.0);
    colour += IN_material_rimcolour * IN_material_rimscale * pow(1.0 - facing, max(IN_material_rimpower, kTiny));
#endif
    gl_FragColor = vec4(colour, alpha);
#endif
#endif
}
