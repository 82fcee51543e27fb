/*
 * Builds one shader program per render pass from the material's settings, then feeds it textures,
 * uniforms and GL state at draw time. Settings and loaded textures become defines, the defines
 * select a program, and the program's uniform declarations are sorted into a fixed slot table that
 * the draw code reads. A draw runs BeginRender, then BeginPassDraw, then the caller's own drawing,
 * then EndPassDraw. The list of bound textures is shared state across that sequence: its length
 * picks the next texture unit, so it has to be emptied after every draw. The rest manages the mesh
 * buffers, wireframe lines and draw statistics for derived materials.
 */
#include "scene/materials/HazelandMaterial.h"

#include "core/math/Colour.h"
#include "renderer/DisplayManager.h"
#include "renderer/shaders/GLES2Program.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/GLES2Uniform.h"
#include "scene/DrawSurface_Ref.h"
#include "scene/ISceneResources.h"
#include "scene/OmniLight.h"
#include "scene/Scenegraph.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>

namespace
{
namespace HazelandMaterialLocal
{
using Vantle::HazelandMaterial;

// The order must match the Uniform enum entry for entry, because GetSlots turns an index in this
// table straight into an enum value. Adding a uniform means adding to both at the same position.
const char* const kUniformNames[HazelandMaterial::Uniform_Count] = {
    "IN_texture_diffuse",
    "IN_texture_secondDiffuse",
    "IN_texture_skymap_specular",
    "IN_texture_glossMap",
    "IN_texture_normalMap",
    "IN_texture_toon",
    "IN_scene_sunlight_dir",
    "IN_scene_sunlight_colour",
    "IN_scene_sunlight_brightness",
    "IN_scene_sunlight_specularcolour",
    "IN_material_specpow",
    "IN_material_speclevel",
    "IN_material_speccolour",
    "IN_material_specdir",
    "IN_material_ambientscale",
    "IN_material_ambientcolour",
    "IN_material_colour",
    "IN_material_uvoffset",
    "IN_material_model_origin",
    "IN_material_rimcolour",
    "IN_material_rimpower",
    "IN_material_rimscale",
    "IN_omnilight_colour",
    "IN_omnilight_radius",
    "IN_omnilight_pos",
    "IN_scene_eye_pos",
    "IN_scene_eye_dir",
    "IN_scene_ambientscale",
    "IN_scene_lerp",
    "IN_toon_dir",
    "IN_bone_mats",
    "IN_bone_pos0",
    "IN_bone_norm0",
    "IN_bone_pos1",
    "IN_bone_norm1",
    "IN_diffuse_L00",
    "IN_diffuse_L1m1",
    "IN_diffuse_L10",
    "IN_diffuse_L11",
    "IN_diffuse_L2m2",
    "IN_diffuse_L2m1",
    "IN_diffuse_L20",
    "IN_diffuse_L21",
    "IN_diffuse_L22",
};

/// Below this opacity a material with material alpha needs blending.
const float kOpaqueAlpha = 0.99f;
/// Thresholds of the material values that switch shader features; compared in double precision.
const double kSelfIlluminationThreshold = 0.01;
// Compared as double: a float set to 0.01 widens to about 0.0099999998, which is not above this
// threshold, so it gets no specular.
const double kSpecularThreshold = 0.01;
const char* const kTechniqueFacetedSpecular = "imagebasedperpixel_faceted";
const char* const kTechniqueMathSpecular = "mathbasedperpixel";
const char* const kNoTexture = "none";
// Three bands of spherical harmonics, 1 + 3 + 5 terms, each an RGB triple, so a full set is 27
// floats.
const int kIrradianceCoefficients = 9;
/// With no irradiance from the scene, a constant term of 1 / 0.886227 lights every normal
/// with white: models stay visible rather than black.
const float kNeutralIrradianceL00 = 1.0f / 0.886227f;

// A zero vector comes back unchanged, since dividing by its length would fill it with NaN.
_Vector3<float> Normalised(_Vector3<float> v)
{
    float const length = v.Length();
    return length > 0.0f ? v / length : v;
}

// Drops the whole part and shifts negative remainders up by one, so scrolling backwards lines up
// with scrolling forwards: 2.75 gives 0.75, and -0.25 also gives 0.75.
float Fraction(float value)
{
    float const fraction = value - std::trunc(value);
    return fraction < 0.0f ? fraction + 1.0f : fraction;
}

// Left squared because callers only compare lengths, and the order is the same without the square
// root.
float SquaredDistance(_Vector3<float> const& a, _Vector3<float> const& b)
{
    _Vector3<float> const d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The scene's texture for a name; an empty name or "none" is no texture.
Vantle::SmartPtr<Vantle::Texture2D> LoadNamedTexture(Vantle::Renderer::Scenegraph* scenegraph, Vantle::AsciiString const& name)
{
    // Without a scenegraph or a scene the result is also empty, so the material loads without that
    // texture instead of failing.
    if (name.IsEmpty() || name == kNoTexture || scenegraph == nullptr || scenegraph->GetScene() == nullptr)
    {
        return Vantle::SmartPtr<Vantle::Texture2D>();
    }
    return scenegraph->GetScene()->LoadTexture(name);
}
} // namespace HazelandMaterialLocal
} // namespace

namespace Vantle
{

// All passes compile from this one source; only the defines of each variant tell their programs
// apart.
char const* const HazelandMaterial::kProgramName = "hazeland/gles2_hazeland_corematerial";

// Built on the first call and shared from then on. The function-local static avoids depending on
// the initialisation order of other globals.
HazelandMaterial::SlotMap const& HazelandMaterial::GetSlots()
{
    static SlotMap const s_slots = [] {
        SlotMap slots;
        for (int i = 0; i < Uniform_Count; ++i)
        {
            slots[AsciiString(HazelandMaterialLocal::kUniformNames[i])] = Uniform(i);
        }
        return slots;
    }();
    return s_slots;
}

HazelandMaterial::ShaderVariant::ShaderVariant() : program(nullptr), uniforms{} {}

// GL reports location -1 for a uniform the linker removed, so a declared name can still have
// nowhere to put a value.
bool HazelandMaterial::ShaderVariant::HasLocation(Uniform which) const
{
    return uniforms[which] != nullptr && uniforms[which]->m_location != -1;
}

int HazelandMaterial::ShaderVariant::GetLocation(Uniform which) const
{
    return uniforms[which] != nullptr ? uniforms[which]->m_location : -1;
}

// Only drops the pointers; the program itself belongs to the shader manager. The defines are kept,
// so LoadPrograms can fetch the program again without recalculating them.
void HazelandMaterial::ShaderVariant::Forget()
{
    program = nullptr;
    for (GLES2Uniform const*& uniform : uniforms)
    {
        uniform = nullptr;
    }
}

// Slots are cleared first so that a name missing from the new program cannot keep pointing into
// the previous one. The pointers refer to declarations held by the program, so this must run again
// whenever the program changes.
void HazelandMaterial::ShaderVariant::FillUniforms()
{
    for (GLES2Uniform const*& uniform : uniforms)
    {
        uniform = nullptr;
    }
    if (program == nullptr)
    {
        return;
    }
    SlotMap const& slots = GetSlots();
    for (auto const& entry : program->GetUniforms())
    {
        auto const slot = slots.find(entry.first);
        // Names of equal hash are one key in both maps: compare the text too.
        if (slot != slots.end() && slot->first == entry.first)
        {
            uniforms[slot->second] = &entry.second;
        }
    }
}

HazelandMaterial::HazelandMaterial()
    : m_numCompiledOmniLights(0), m_numOmniLights(0), m_vertexBuffer(0), m_indexBuffer(0), m_lineIndexBuffer(0),
      m_buffersCreated(false), m_linesCreated(false)
{
}

// The qualified call makes plain that only this class's version runs: during base destruction an
// override in a derived class is no longer reachable. A derived material with buffers of its own
// has to delete them in its own destructor.
HazelandMaterial::~HazelandMaterial()
{
    // Buffers outlive nothing that drew them: a removed model's surfaces must not leak GPU memory.
    HazelandMaterial::DeleteVBO();
}

// An index outside the table, Uniform_Count included, gives an empty string rather than null.
char const* HazelandMaterial::GetUniformName(Uniform which)
{
    return which >= 0 && which < Uniform_Count ? HazelandMaterialLocal::kUniformNames[which] : "";
}

// Textures come before the shader refresh because the toon, second diffuse and gloss-map defines
// depend on whether those pointers are set. The refresh is forced, since a newly loaded texture
// does not mark the material dirty here.
void HazelandMaterial::Load(Renderer::Scenegraph* scenegraph, bool deferPrograms, bool reloadTextures)
{
    using HazelandMaterialLocal::LoadNamedTexture;
    if (!m_diffuseTexture || reloadTextures)
    {
        SetDiffuseTexture(LoadNamedTexture(scenegraph, m_diffuseTextureName));
    }
    if (!m_toonTexture || reloadTextures)
    {
        SetToonTexture(LoadNamedTexture(scenegraph, m_toonTextureName));
    }
    if (!m_secondDiffuseTexture || reloadTextures)
    {
        SetSecondDiffuseTexture(LoadNamedTexture(scenegraph, m_secondDiffuseTextureName));
    }
    if (!m_glossMapTexture || reloadTextures)
    {
        SetGlossMapTexture(LoadNamedTexture(scenegraph, m_glossMapTextureName));
    }
    RefreshShaders(true, deferPrograms);
}

bool HazelandMaterial::NeedsAlphaThisFrame()
{
    // With alpha test on, texture alpha cuts pixels out instead of blending them. Material and
    // vertex alpha below still ask for blending in that case.
    if (!m_useAlphaTest && m_useTextureAlpha && m_diffuseTexture && m_diffuseTexture->HasAlpha())
    {
        return true;
    }
    // Material alpha of 0.98 blends, while 0.995 counts as opaque.
    return (m_useMaterialAlpha && m_alpha < HazelandMaterialLocal::kOpaqueAlpha) || m_useVertexAlpha;
}

bool HazelandMaterial::CanUseDepthWritesThisFrame()
{
    // An alpha-tested pixel is either drawn fully or discarded, so its depth is meaningful even
    // when the texture has alpha. This check must therefore come before the texture-alpha refusal.
    if (m_useAlphaTest && m_canUseDepthWrites)
    {
        return true;
    }
    if (m_useTextureAlpha || m_useVertexAlpha)
    {
        return false;
    }
    return m_canUseDepthWrites;
}

bool HazelandMaterial::RefreshShaders(bool force, bool deferPrograms)
{
    if (!m_dirty && !force)
    {
        return false;
    }
    // Cleared before the defines are calculated, so a change that marks the material dirty during
    // that work is kept for the next refresh.
    m_dirty = false;
    CalculateShaderDefines();
    return LoadPrograms(deferPrograms);
}

// The answer is true even when a program fails to load; failure shows as a null program in the
// variant, which BeginPassDraw turns into no drawing.
bool HazelandMaterial::LoadPrograms(bool deferPrograms)
{
    if (deferPrograms)
    {
        return true;
    }
    GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    for (ShaderVariant& variant : m_variants)
    {
        GLES2Program* program = manager->LoadProgram(kProgramName, PROGRAM_INDEX_DYNAMIC, &variant.defines);
        // A program that failed leaves no uniforms behind: the old program's would mislead.
        if (program != variant.program || program == nullptr)
        {
            variant.program = program;
            variant.FillUniforms();
        }
    }
    return true;
}

bool HazelandMaterial::UsedInRenderPass(RenderPass pass)
{
    return pass == RenderPass_ForwardLit || pass == RenderPass_DepthMap;
}

// The two flags are separate because line indices can exist or be missing independently of the
// mesh buffers. Resetting them makes a second call do nothing.
void HazelandMaterial::DeleteVBO()
{
    if (m_buffersCreated)
    {
        glDeleteBuffers(1, &m_vertexBuffer);
        glDeleteBuffers(1, &m_indexBuffer);
        m_vertexBuffer = 0;
        m_indexBuffer = 0;
    }
    if (m_linesCreated)
    {
        glDeleteBuffers(1, &m_lineIndexBuffer);
        m_lineIndexBuffer = 0;
    }
    m_buffersCreated = false;
    m_linesCreated = false;
}

int HazelandMaterial::GetNumOmniLights()
{
    return m_numOmniLights;
}

// Keeps the unclamped count; AddOmniLightDefines applies the limit. An unchanged count leaves the
// material clean, so setting it every frame does not cause rebuilds.
void HazelandMaterial::SetNumOmniLights(int count)
{
    if (count != m_numOmniLights)
    {
        m_numOmniLights = count;
        m_dirty = true;
    }
}

int HazelandMaterial::GetNumCompiledOmniLights()
{
    return m_numCompiledOmniLights;
}

// Does not mark the material dirty: this value records the outcome of a rebuild and must not
// trigger another.
void HazelandMaterial::SetNumCompiledOmniLights(int count)
{
    m_numCompiledOmniLights = count;
}

void HazelandMaterial::SetDepthAndBlending(RenderPass pass)
{
    DisplayManager* display = DisplayManager::GetInstance();
    display->SetCullMode(m_twoSided ? VANTLECULL_NONE : VANTLECULL_CW);
    // For other passes only the cull mode is set; depth and blending stay as they were.
    if (pass != RenderPass_ForwardLit && pass != RenderPass_DepthMap && pass != RenderPass_Wireframe)
    {
        return;
    }
    // Wireframe neither tests nor writes depth, so its lines show through whatever is in front of
    // them.
    display->SetDepthBuffer(pass != RenderPass_Wireframe);
    if (NeedsAlphaThisFrame())
    {
        display->SetAlphaBlend(true);
        // Standard alpha blending: a source alpha of 0.25 gives a quarter of the new colour plus
        // three quarters of what is already there.
        display->SetSrcDestBlend(VANTLEBLEND_SRCALPHA, VANTLEBLEND_INVSRCALPHA);
    }
    else
    {
        display->SetAlphaBlend(false);
    }
    display->SetDepthBufferWrite(pass != RenderPass_Wireframe && CanUseDepthWritesThisFrame());
}

// Emptying the list also releases the texture references held for the draw. If it were skipped,
// the next draw would start on a higher unit instead of unit 0.
void HazelandMaterial::ClearTextureBinds()
{
    for (std::size_t unit = 0; unit < m_textureBinds.size(); ++unit)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // AddTextureBind does not select unit 0 itself, so it has to be left active here.
    glActiveTexture(GL_TEXTURE0);
    m_textureBinds.clear();
}

void HazelandMaterial::AddTextureBind(SmartPtr<Texture2D> const& texture, GLES2Uniform const* uniform,
                                      Renderer::Scenegraph* scenegraph)
{
    // Leaves before a unit is taken, so samplers the program lacks leave no gaps in the numbering.
    if (uniform == nullptr || uniform->m_location == -1)
    {
        return;
    }
    SmartPtr<Texture2D> bound = texture;
    if (!bound && scenegraph != nullptr && scenegraph->GetScene() != nullptr)
    {
        bound = scenegraph->GetScene()->GetDefaultTexture();
    }
    std::size_t const unit = m_textureBinds.size();
    // The reference in the list keeps the texture alive until ClearTextureBinds.
    m_textureBinds.push_back(bound);
    if (unit != 0)
    {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    }
    glBindTexture(GL_TEXTURE_2D, bound ? bound->GetGLTextureName() : 0);
    // Writes to the program currently in use, so the variant's program must be bound before any
    // texture is added.
    glUniform1i(uniform->m_location, GLint(unit));
}

void HazelandMaterial::AppendTriangleLines(u16 a, u16 b, u16 c, _Vector3<float> const& pa, _Vector3<float> const& pb,
                                           _Vector3<float> const& pc, std::vector<u16>& lines)
{
    float const ab = HazelandMaterialLocal::SquaredDistance(pa, pb);
    float const bc = HazelandMaterialLocal::SquaredDistance(pb, pc);
    float const ca = HazelandMaterialLocal::SquaredDistance(pc, pa);
    // Squared lengths decide which edge is dropped. With corners (0,0), (1,0) and (1,1) the
    // squares are 1, 1 and 2, so c-a is left out and a-b, b-c remain. On a tie the comparisons
    // fall through to a later case, and an equilateral triangle loses c-a.
    if (ab > bc && ab > ca)
    {
        lines.insert(lines.end(), {b, c, c, a});
    }
    else if (bc > ca)
    {
        lines.insert(lines.end(), {a, b, c, a});
    }
    else
    {
        lines.insert(lines.end(), {a, b, b, c});
    }
}

_Vector2<float> HazelandMaterial::WrapUVOffset(_Vector2<float> const& scroll)
{
    return _Vector2<float>(HazelandMaterialLocal::Fraction(scroll.x), HazelandMaterialLocal::Fraction(scroll.y));
}

// The texture features test the loaded pointer, not the name, so a texture that is named but not
// loaded adds no define.
void HazelandMaterial::AddSurfaceShadingDefines(DefineList& defines)
{
    // A self-lit material skips image-based lighting. A float set to 0.01 widens to slightly less
    // than the threshold and so still gets it.
    if (double(m_selfIllumination) < HazelandMaterialLocal::kSelfIlluminationThreshold)
    {
        defines.Add("USE_IMAGE_BASED_LIGHTING");
    }
    if (double(m_specularScale) > HazelandMaterialLocal::kSpecularThreshold)
    {
        defines.Add("USE_SPECULAR");
        // The technique only refines specular that is already on; any other technique name leaves
        // plain USE_SPECULAR.
        if (m_specularTechnique == HazelandMaterialLocal::kTechniqueFacetedSpecular)
        {
            defines.Add("USE_SPECULAR_SKIPPING");
        }
        if (m_specularTechnique == HazelandMaterialLocal::kTechniqueMathSpecular)
        {
            defines.Add("USE_SPECULAR_MATH");
        }
    }
    if (NeedsUVOffsetsThisFrame())
    {
        defines.Add("USE_UV_ANIMATION");
    }
    if (NeedsRimShadingThisFrame())
    {
        defines.Add("USE_RIM_SHADING");
    }
    if (m_toonTexture)
    {
        defines.Add("USE_TOON_SHADING");
    }
    if (m_useAlphaTest)
    {
        defines.Add("USE_ALPHA_TEST");
    }
    if (m_secondDiffuseTexture)
    {
        defines.Add("USE_TERRAIN_BLENDING");
    }
    if (m_glossMapTexture)
    {
        defines.Add("USE_GLOSS_MAP");
    }
}

void HazelandMaterial::AddOmniLightDefines(DefineList& defines)
{
    int const lights = GetNumOmniLights();
    if (lights < 1)
    {
        // Recording zero lets BeginRender see that the program and the surface agree.
        SetNumCompiledOmniLights(0);
        return;
    }
    // Five lights compile as three, giving "OMNILIGHT_COUNT 3".
    int const compiled = lights < kMaxCompiledOmniLights ? lights : kMaxCompiledOmniLights;
    SetNumCompiledOmniLights(compiled);
    char line[32];
    std::snprintf(line, sizeof(line), "OMNILIGHT_COUNT %d", compiled);
    defines.Add("USE_PP_LIGHTING");
    defines.Add(line);
}

// The order of the calls sets the texture units, but only for samplers the program keeps: with
// just diffuse, gloss map and toon they take units 0, 1 and 2.
void HazelandMaterial::BindMaterialTextures(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph)
{
    AddTextureBind(m_diffuseTexture, variant.Get(Uniform_TextureDiffuse), scenegraph);
    AddTextureBind(m_secondDiffuseTexture, variant.Get(Uniform_TextureSecondDiffuse), scenegraph);
    AddTextureBind(m_glossMapTexture, variant.Get(Uniform_TextureGlossMap), scenegraph);
    Renderer::ISceneResources* scene = scenegraph != nullptr ? scenegraph->GetScene() : nullptr;
    AddTextureBind(scene != nullptr ? scene->GetReflectionMap() : SmartPtr<Texture2D>(),
                   variant.Get(Uniform_TextureSkymapSpecular), scenegraph);
    AddTextureBind(m_toonTexture, variant.Get(Uniform_TextureToon), scenegraph);
}

// The variant's program must already be bound. The scenegraph is required, while a missing scene
// falls back to an ambient scale of 1 and neutral irradiance.
void HazelandMaterial::SetMaterialUniforms(ShaderVariant const& variant, Renderer::Scenegraph* scenegraph,
                                           Renderer::DrawSurface_Ref* surface)
{
    Renderer::ISceneResources* scene = scenegraph->GetScene();
    float const ambientScale = scene != nullptr ? scene->GetAmbientScale() : 1.0f;
    GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_SceneAmbientScale), ambientScale);
    // Passing the address of x relies on x, y and z lying next to each other in the vector; the
    // same holds for the other vectors sent this way.
    GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_SceneEyePos), 1, &scenegraph->GetEyePosition().x);
    GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_SceneEyeDir), 1, &scenegraph->GetViewDirection().x);
    if (variant.HasLocation(Uniform_MaterialSpecLevel))
    {
        GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_MaterialSpecLevel), m_specularScale);
        GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_MaterialSpecPow), m_specularPower);
        GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_MaterialAmbientScale), m_ambientScale);
        GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_MaterialSpecColour), 1, &m_specularColour.x);
        GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_MaterialSpecDir), 1,
                                             &scenegraph->GetSpecularDirection().x);
        // Elements 12 to 14 of the world matrix hold its translation, which is the model's origin
        // in the world.
        GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_MaterialModelOrigin), 1, &surface->world[12]);
    }
    // The scenegraph's direction is reversed and scaled to unit length; a zero direction stays
    // zero.
    _Vector3<float> const toonDirection = HazelandMaterialLocal::Normalised(-scenegraph->GetToonLightDirection());
    GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_ToonDir), 1, &toonDirection.x);
    if (variant.HasLocation(Uniform_MaterialRimColour))
    {
        GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_MaterialRimColour), 1, &m_rimColour.x);
        GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_MaterialRimPower), m_rimPower);
        GLES2Uniform::SetGLUniformChecked1f(variant.Get(Uniform_MaterialRimScale), m_rimScale);
    }
    if (!surface->lights.empty() && variant.HasLocation(Uniform_OmniLightPos))
    {
        // GL takes uniform arrays as flat floats, so each light adds three to positions, three to
        // colours and one to radii, in the same order in all three.
        std::vector<float> positions;
        std::vector<float> colours;
        std::vector<float> radii;
        for (SmartPtr<Renderer::OmniLight> const& light : surface->lights)
        {
            positions.insert(positions.end(), {light->position.x, light->position.y, light->position.z});
            // There is no separate intensity uniform, so it is multiplied in here: a channel of
            // 0.5 at intensity 2 is sent as 1.
            colours.insert(colours.end(), {light->colour[0] * light->intensity, light->colour[1] * light->intensity,
                                           light->colour[2] * light->intensity});
            radii.push_back(light->radius);
        }
        unsigned long const count = static_cast<unsigned long>(surface->lights.size());
        GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_OmniLightPos), count, positions.data());
        GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_OmniLightColour), count, colours.data());
        GLES2Uniform::SetGLUniformChecked1fv(variant.Get(Uniform_OmniLightRadius), count, radii.data());
    }
    float const colour[4] = {m_diffuseColour.x, m_diffuseColour.y, m_diffuseColour.z, m_alpha};
    GLES2Uniform::SetGLUniformChecked4fv(variant.Get(Uniform_MaterialColour), 1, colour);
    GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform_MaterialAmbientColour), 1, &m_ambientColour.x);
    // Held in a local because the call returns by value and the uniform setter needs an address.
    _Vector2<float> const uvOffset = GetUVOffset();
    GLES2Uniform::SetGLUniformChecked2fv(variant.Get(Uniform_MaterialUVOffset), 1, &uvOffset.x);
    if (variant.HasLocation(Uniform_DiffuseL00))
    {
        // Only the first triple is given; the other 24 floats are zero, so the light is the same
        // from every direction.
        float const neutral[HazelandMaterialLocal::kIrradianceCoefficients * 3] = {
            HazelandMaterialLocal::kNeutralIrradianceL00, HazelandMaterialLocal::kNeutralIrradianceL00,
            HazelandMaterialLocal::kNeutralIrradianceL00};
        float const* coefficients = scene != nullptr ? scene->GetSHCoefficients() : nullptr;
        if (coefficients == nullptr)
        {
            coefficients = neutral;
        }
        // Depends on the nine irradiance slots being consecutive in the enum: i = 4 is
        // Uniform_DiffuseL2m2 and reads floats 12 to 14.
        for (int i = 0; i < HazelandMaterialLocal::kIrradianceCoefficients; ++i)
        {
            GLES2Uniform::SetGLUniformChecked3fv(variant.Get(Uniform(Uniform_DiffuseL00 + i)), 1, coefficients + 3 * i);
        }
    }
    // Comes last, so a derived material can replace a value set above.
    SetExtraUniforms(variant, scenegraph, surface);
}

void HazelandMaterial::SetExtraUniforms(ShaderVariant const&, Renderer::Scenegraph*, Renderer::DrawSurface_Ref*) {}

_Vector2<float> HazelandMaterial::GetUVOffset() const
{
    return WrapUVOffset(m_uvScroll);
}

// Null programs make LoadPrograms refill the uniform slots even if the manager returns a program
// at the same address as before. Until then BeginPassDraw answers null.
void HazelandMaterial::ForgetPrograms()
{
    for (ShaderVariant& variant : m_variants)
    {
        variant.Forget();
    }
}

bool HazelandMaterial::BeginRender(RenderPass pass)
{
    // BeginPassDraw indexes the variant table without a check of its own, so an invalid pass has
    // to be stopped here.
    if (pass < 0 || pass >= kPassCount)
    {
        return false;
    }
    if (GetNumCompiledOmniLights() != GetNumOmniLights())
    {
        // Not forced, which matters above the light limit: with five lights the compiled count
        // stays at three and the two never match, but a clean material returns from RefreshShaders
        // at once instead of rebuilding on every draw.
        RefreshShaders(false, false);
    }
    return true;
}

HazelandMaterial::ShaderVariant const* HazelandMaterial::BeginPassDraw(RenderPass pass, Renderer::Scenegraph* scenegraph,
                                                                       Renderer::DrawSurface_Ref* surface)
{
    SetDepthAndBlending(pass);
    GLES2ShaderManager* manager = GLES2ShaderManager::GetInstance();
    manager->SetProjectionMatrix(&scenegraph->GetProjection());
    manager->SetViewMatrix(&scenegraph->GetView());
    manager->SetWorldMatrix(&surface->world);
    DisplayManager::GetInstance()->SetDrawColour(Colour::White);

    ShaderVariant const& variant = m_variants[pass];
    // Display state and matrices have already been set at this point, but no texture is bound.
    if (variant.program == nullptr)
    {
        return nullptr;
    }
    // Binding precedes the textures and uniforms because glUniform calls act on the program in
    // use.
    if (manager->BindProgram(PROGRAM_INDEX(variant.program->GetIndex())))
    {
        scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_Shaders, 1);
    }
    BindMaterialTextures(variant, scenegraph);
    SetMaterialUniforms(variant, scenegraph, surface);
    return &variant;
}

// Reads the display's current cull mode, so it describes this material only after
// SetDepthAndBlending has run for the pass.
FragmentCounter::Culled HazelandMaterial::CulledWinding()
{
    // Culling "clockwise" keeps the faces that wind counter-clockwise in front, and drops the rest.
    switch (DisplayManager::GetInstance()->GetCullMode())
    {
    case VANTLECULL_CW:
        return FragmentCounter::CULLED_CLOCKWISE;
    case VANTLECULL_CCW:
        return FragmentCounter::CULLED_COUNTERCLOCKWISE;
    default:
        return FragmentCounter::CULLED_NONE;
    }
}

// Vertex attribute arrays are not touched here; whoever enabled them has to disable them.
void HazelandMaterial::EndPassDraw()
{
    // Drawing that follows may use client-side arrays: no buffer stays bound.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    ClearTextureBinds();
}

// Does not set m_buffersCreated. The caller must, or DeleteVBO will leave these buffers allocated.
// Calling it again without deleting first overwrites the old names, and those buffers can no
// longer be freed.
void HazelandMaterial::CreateMeshBuffers(Renderer::Scenegraph* scenegraph, void const* vertices, std::size_t vertexBytes,
                                         void const* indices, std::size_t indexBytes)
{
    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // GL copies the data during this call, so the caller's arrays need not outlive it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexBytes), vertices, GL_STATIC_DRAW);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexBytes), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadCount, 1);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadCount, 1);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexDataUploadBytes, u32(vertexBytes));
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_IndexDataUploadBytes, u32(indexBytes));
}

// As with the mesh buffers, the caller has to set the matching flag, m_linesCreated. Each triangle
// adds four indices, so 100 triangles take 400 indices, or 800 bytes.
void HazelandMaterial::CreateLineIndexBuffer(std::vector<u16> const& lines)
{
    glGenBuffers(1, &m_lineIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_lineIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(lines.size() * sizeof(u16)), lines.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void HazelandMaterial::EnableVertexAttribute(int location, int size, int stride, std::size_t offset)
{
    if (location < 0)
    {
        return;
    }
    glEnableVertexAttribArray(GLuint(location));
    // GL records the buffer bound to GL_ARRAY_BUFFER at this moment, so the vertex buffer must be
    // bound before the call.
    glVertexAttribPointer(GLuint(location), GLint(size), GL_FLOAT, GL_FALSE, GLsizei(stride), BufferOffset(offset));
}

// Pair it with EnableVertexAttribute for the same location: an array left enabled would still be
// read by later draws.
void HazelandMaterial::DisableVertexAttribute(int location)
{
    if (location >= 0)
    {
        glDisableVertexAttribArray(GLuint(location));
    }
}

// While a buffer is bound, GL reads the pointer argument as a byte offset from its start, so this
// value must never be dereferenced.
void const* HazelandMaterial::BufferOffset(std::size_t bytes)
{
    return reinterpret_cast<void const*>(bytes);
}

// Expects a triangle list. The vertex figure counts indices, so shared vertices count each time
// they are used: a cube of 36 indices adds 36 vertices and 12 triangles.
void HazelandMaterial::CountDraw(Renderer::Scenegraph* scenegraph, u32 indices)
{
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_DrawCalls, 1);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_VertexCount, indices);
    scenegraph->AddStatistic(Renderer::Scenegraph::Statistic_Triangles, indices / 3);
}

} // namespace Vantle
