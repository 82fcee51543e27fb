// The scene material's vertex stage: one source for static, skinned and crowd surfaces in every
// render pass, specialised by the defines its material puts in front. Matrices arrive as the
// engine keeps them (row vectors); GLSL reads them transposed, so M * v here is v * M there.

attribute vec2 IN_uv;
attribute vec4 IN_vertexcolour;
#ifdef USE_STATIC
attribute vec3 IN_position;
attribute vec3 IN_normal;
#else
attribute vec3 IN_bone_pos0;
attribute vec3 IN_bone_norm0;
attribute vec3 IN_boneIndexs;
attribute vec3 IN_boneWeights;
#endif
#ifdef USE_CROWD_RENDERING
attribute vec3 IN_bone_pos1;
attribute vec3 IN_bone_norm1;
uniform float IN_scene_lerp;
#endif

uniform mat4 worldmatrix;
uniform mat3 worldmatrixrot;
uniform mat4 viewmatrix;
uniform mat4 projectionmatrix;
#ifndef USE_STATIC
uniform mat4 IN_bone_mats[MAX_BONES_TOTAL];
#endif
#ifdef USE_UV_ANIMATION
uniform vec2 IN_material_uvoffset;
#endif
#ifdef USE_IMAGE_BASED_LIGHTING
uniform float IN_scene_ambientscale;
uniform vec3 IN_diffuse_L00;
uniform vec3 IN_diffuse_L1m1;
uniform vec3 IN_diffuse_L10;
uniform vec3 IN_diffuse_L11;
uniform vec3 IN_diffuse_L2m2;
uniform vec3 IN_diffuse_L2m1;
uniform vec3 IN_diffuse_L20;
uniform vec3 IN_diffuse_L21;
uniform vec3 IN_diffuse_L22;
#endif

varying vec2 v_uv;
varying vec4 v_colour;
varying vec3 v_worldPos;
varying vec3 v_normal;
varying vec3 v_irradiance;

vec3 SafeNormalise(vec3 v)
{
    float len = length(v);
    return len > 0.0 ? v / len : v;
}

#ifdef USE_IMAGE_BASED_LIGHTING
// Diffuse irradiance of the scene's nine coefficients for a unit normal.
vec3 Irradiance(vec3 n)
{
    const float c1 = 0.429043;
    const float c2 = 0.511664;
    const float c3 = 0.743125;
    const float c4 = 0.886227;
    const float c5 = 0.247708;
    vec3 e = c1 * IN_diffuse_L22 * (n.x * n.x - n.y * n.y) + c3 * IN_diffuse_L20 * n.z * n.z
        + c4 * IN_diffuse_L00 - c5 * IN_diffuse_L20;
    e += 2.0 * c1 * (IN_diffuse_L2m2 * n.x * n.y + IN_diffuse_L21 * n.x * n.z + IN_diffuse_L2m1 * n.y * n.z);
    e += 2.0 * c2 * (IN_diffuse_L11 * n.x + IN_diffuse_L1m1 * n.y + IN_diffuse_L10 * n.z);
    return max(e, vec3(0.0));
}
#endif

void main()
{
    vec4 position;
    vec3 normal;
#if defined(USE_STATIC)
    position = vec4(IN_position, 1.0);
    normal = IN_normal;
#elif defined(USE_CROWD_RENDERING)
    // Instances are told apart by the index in the weight attribute; frames are baked, so the
    // shader only blends the previous and the current one.
    mat4 instance = IN_bone_mats[int(IN_boneWeights.x + 0.5)];
    position = instance * vec4(mix(IN_bone_pos0, IN_bone_pos1, IN_scene_lerp), 1.0);
    normal = (instance * vec4(mix(IN_bone_norm0, IN_bone_norm1, IN_scene_lerp), 0.0)).xyz;
#elif defined(USE_CROWD_RENDERING_SIMPLE)
    mat4 instance = IN_bone_mats[int(IN_boneWeights.x + 0.5)];
    position = instance * vec4(IN_bone_pos0, 1.0);
    normal = (instance * vec4(IN_bone_norm0, 0.0)).xyz;
#elif defined(USE_SKINNING)
    mat4 skin = IN_bone_mats[int(IN_boneIndexs.x + 0.5)] * IN_boneWeights.x;
#if defined(BONEWEIGHTS_USED_2) || defined(BONEWEIGHTS_USED_3)
    skin += IN_bone_mats[int(IN_boneIndexs.y + 0.5)] * IN_boneWeights.y;
#endif
#if defined(BONEWEIGHTS_USED_3)
    skin += IN_bone_mats[int(IN_boneIndexs.z + 0.5)] * IN_boneWeights.z;
#endif
    position = skin * vec4(IN_bone_pos0, 1.0);
    normal = (skin * vec4(IN_bone_norm0, 0.0)).xyz;
#else
    position = vec4(IN_bone_pos0, 1.0);
    normal = IN_bone_norm0;
#endif

    vec4 world = worldmatrix * position;
    gl_Position = projectionmatrix * (viewmatrix * world);
    v_worldPos = world.xyz;
    v_normal = worldmatrixrot * normal;
    v_uv = IN_uv;
#ifdef USE_UV_ANIMATION
    v_uv += IN_material_uvoffset;
#endif
    // Vertex colours run from 0 to 255.
    v_colour = IN_vertexcolour / 255.0;
#ifdef USE_IMAGE_BASED_LIGHTING
    v_irradiance = Irradiance(SafeNormalise(v_normal)) * IN_scene_ambientscale;
#else
    v_irradiance = vec3(1.0);
#endif
}
