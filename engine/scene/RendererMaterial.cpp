/*
 * Holds a surface's shading values and records when they change. The setters store a value and
 * raise the dirty flag only when it differs from the held one. ParseMaterialData fills a material
 * from a model file's entry block by the same route, so loading can mark it dirty too. The drawing
 * and light-count hooks do nothing or return constants here, while three of the per-frame queries
 * answer from stored values. MemberCopyTo and operator== list the fields by hand, so a new field
 * has to be considered in both.
 */
#include "scene/RendererMaterial.h"

#include "scene/ModelFileCursor.h"

#include <cstring>

namespace
{
namespace RendererMaterialLocal
{
const float kDefaultSpecularPower = 22.0f;
const float kFullbright = 1.0f;
char const* const kNone = "none";
char const* const kFullbrightMethod = "fullbright";
char const* const kBlockEnd = "MatEnd";

// Value shapes of material data entries, chosen by the key's prefix.
enum EntryShape
{
    ENTRYSHAPE_NONE,
    ENTRYSHAPE_COLOUR,
    ENTRYSHAPE_FLOAT,
    ENTRYSHAPE_FLAG,
    ENTRYSHAPE_STRING,
};

// Exact, case-sensitive match of the whole text. The lengths are compared first, so memcmp stays
// within both.
bool Is(Vantle::AsciiString const& text, char const* literal)
{
    std::size_t const length = std::strlen(literal);
    return text.GetLength() == length && std::memcmp(text._GetPtr(), literal, length) == 0;
}

// Tells from the prefix how a value is stored, so the parser can step over an entry whose full key
// it does not know: a key f_other still takes 4 bytes and rgb_other takes 12.
EntryShape ShapeOf(Vantle::AsciiString const& key)
{
    if (key.BeginsWithI("rgb_", 4))
    {
        return ENTRYSHAPE_COLOUR;
    }
    if (key.BeginsWithI("f_", 2))
    {
        return ENTRYSHAPE_FLOAT;
    }
    if (key.BeginsWithI("b_", 2))
    {
        return ENTRYSHAPE_FLAG;
    }
    if (key.BeginsWithI("s_", 2))
    {
        return ENTRYSHAPE_STRING;
    }
    return ENTRYSHAPE_NONE;
}
} // namespace RendererMaterialLocal
} // namespace

namespace Vantle
{

// The defaults describe an opaque, one-sided, white material with no specular, rim light or
// scroll. A fresh material is not dirty; the flag rises with the first setter that changes
// something.
RendererMaterial::RendererMaterial()
    : m_specularScale(0.0f), m_specularPower(RendererMaterialLocal::kDefaultSpecularPower), m_selfIllumination(0.0f),
      m_rimColour(0.0f, 0.0f, 0.0f), m_rimScale(0.0f), m_rimPower(0.0f), m_specularColour(1.0f, 1.0f, 1.0f),
      m_ambientScale(1.0f), m_ambientColour(1.0f, 1.0f, 1.0f), m_diffuseColour(1.0f, 1.0f, 1.0f),
      m_uvScroll(0.0f, 0.0f), m_alpha(1.0f), m_reflectLevel(0.0f), m_twoSided(false), m_dirty(false),
      m_useAlphaTest(false), m_useTextureAlpha(false), m_useMaterialAlpha(false), m_useVertexAlpha(false),
      m_canUseDepthWrites(true)
{
}

RendererMaterial::~RendererMaterial() = default;

void RendererMaterial::Load(Renderer::Scenegraph*, bool, bool) {}

bool RendererMaterial::UsedInRenderPass(RenderPass)
{
    return false;
}

void RendererMaterial::PreRender(RenderPass) {}

void RendererMaterial::Render(RenderPass, Renderer::Scenegraph*, Renderer::DrawSurface_Ref*) {}

void RendererMaterial::ReservedHook() {}

bool RendererMaterial::NeedsAlphaThisFrame()
{
    return false;
}

// Passes on the stored flag, which starts true and which MemberCopyTo carries to the copy.
bool RendererMaterial::CanUseDepthWritesThisFrame()
{
    return m_canUseDepthWrites;
}

// A scroll on either axis is enough; a negative one counts too.
bool RendererMaterial::NeedsUVOffsetsThisFrame()
{
    return m_uvScroll.x != 0.0f || m_uvScroll.y != 0.0f;
}

// Rim scale alone decides: with a scale of 0 the rim colour and power have no say.
bool RendererMaterial::NeedsRimShadingThisFrame()
{
    return m_rimScale != 0.0f;
}

bool RendererMaterial::RefreshShaders(bool, bool)
{
    return true;
}

void RendererMaterial::DeleteVBO() {}

void RendererMaterial::CalculateShaderDefines() {}

int RendererMaterial::GetNumOmniLights()
{
    return 0;
}

void RendererMaterial::SetNumOmniLights(int) {}

int RendererMaterial::GetNumCompiledOmniLights()
{
    return 0;
}

void RendererMaterial::SetNumCompiledOmniLights(int) {}

// Called by the setters with a reference to the member to change. An equal value leaves the dirty
// flag alone, so repeating a call does not mark the material changed. NaN compares unequal to
// itself, so setting NaN marks it dirty each time.
void RendererMaterial::SetValue(float& field, float value)
{
    if (field != value)
    {
        field = value;
        m_dirty = true;
    }
}

void RendererMaterial::SetValue(bool& field, bool value)
{
    if (field != value)
    {
        field = value;
        m_dirty = true;
    }
}

void RendererMaterial::SetValue(_Vector3<float>& field, _Vector3<float> const& value)
{
    if (field != value)
    {
        field = value;
        m_dirty = true;
    }
}

void RendererMaterial::SetValue(_Vector2<float>& field, _Vector2<float> const& value)
{
    if (field.x != value.x || field.y != value.y)
    {
        field = value;
        m_dirty = true;
    }
}

void RendererMaterial::SetValue(AsciiString& field, AsciiString const& value)
{
    if (!field.Equals(value))
    {
        field = value;
        m_dirty = true;
    }
}

// Compares which texture object is held, not its contents: another object loaded from the same
// picture counts as a change.
void RendererMaterial::SetValue(SmartPtr<Texture2D>& field, SmartPtr<Texture2D> const& value)
{
    if (field.Get() != value.Get())
    {
        field = value;
        m_dirty = true;
    }
}

// Lets the word none remove a texture name: with a name already held, passing none empties the
// field and marks the material dirty. Other names take the usual SetValue path.
void RendererMaterial::SetTextureNameClearedByNone(AsciiString& field, AsciiString const& name)
{
    if (RendererMaterialLocal::Is(name, RendererMaterialLocal::kNone) && !field.IsEmpty())
    {
        field = AsciiString();
        m_dirty = true;
        return;
    }
    SetValue(field, name);
}

void RendererMaterial::SetName(AsciiString const& name)
{
    SetValue(m_name, name);
}

void RendererMaterial::SetSpecularScale(float value)
{
    SetValue(m_specularScale, value);
}

void RendererMaterial::SetSpecularPower(float value)
{
    SetValue(m_specularPower, value);
}

void RendererMaterial::SetSelfIllumination(float value)
{
    SetValue(m_selfIllumination, value);
}

void RendererMaterial::SetSpecularColour(_Vector3<float> const& colour)
{
    SetValue(m_specularColour, colour);
}

void RendererMaterial::SetAmbientColour(_Vector3<float> const& colour)
{
    SetValue(m_ambientColour, colour);
}

void RendererMaterial::SetDiffuseColour(_Vector3<float> const& colour)
{
    SetValue(m_diffuseColour, colour);
}

void RendererMaterial::SetAmbientScale(float value)
{
    SetValue(m_ambientScale, value);
}

// Stores the name as given, without the treatment of none that the other texture names get;
// ReadModelMaterialChunk and ParseMaterialData turn none into an empty name before they call.
void RendererMaterial::SetDiffuseTextureName(AsciiString const& name)
{
    SetValue(m_diffuseTextureName, name);
}

void RendererMaterial::SetToonTextureName(AsciiString const& name)
{
    SetTextureNameClearedByNone(m_toonTextureName, name);
}

void RendererMaterial::SetSecondDiffuseTextureName(AsciiString const& name)
{
    SetTextureNameClearedByNone(m_secondDiffuseTextureName, name);
}

void RendererMaterial::SetGlossMapTextureName(AsciiString const& name)
{
    SetTextureNameClearedByNone(m_glossMapTextureName, name);
}

void RendererMaterial::SetNormalMapTextureName(AsciiString const& name)
{
    SetTextureNameClearedByNone(m_normalMapTextureName, name);
}

void RendererMaterial::SetReflectLevel(float value)
{
    SetValue(m_reflectLevel, value);
}

void RendererMaterial::SetAlpha(float value)
{
    SetValue(m_alpha, value);
}

void RendererMaterial::SetTwoSided(bool value)
{
    SetValue(m_twoSided, value);
}

void RendererMaterial::SetUseTextureAlpha(bool value)
{
    SetValue(m_useTextureAlpha, value);
}

void RendererMaterial::SetUseMaterialAlpha(bool value)
{
    SetValue(m_useMaterialAlpha, value);
}

void RendererMaterial::SetUseVertexAlpha(bool value)
{
    SetValue(m_useVertexAlpha, value);
}

void RendererMaterial::SetUseAlphaTest(bool value)
{
    SetValue(m_useAlphaTest, value);
}

// Sets the texture object alone; the name is a separate field, so neither setter updates the
// other.
void RendererMaterial::SetDiffuseTexture(SmartPtr<Texture2D> const& texture)
{
    SetValue(m_diffuseTexture, texture);
}

void RendererMaterial::SetToonTexture(SmartPtr<Texture2D> const& texture)
{
    SetValue(m_toonTexture, texture);
}

void RendererMaterial::SetSecondDiffuseTexture(SmartPtr<Texture2D> const& texture)
{
    SetValue(m_secondDiffuseTexture, texture);
}

void RendererMaterial::SetGlossMapTexture(SmartPtr<Texture2D> const& texture)
{
    SetValue(m_glossMapTexture, texture);
}

void RendererMaterial::SetNormalMapTexture(SmartPtr<Texture2D> const& texture)
{
    SetValue(m_normalMapTexture, texture);
}

void RendererMaterial::SetDiffuseTechnique(AsciiString const& technique)
{
    SetValue(m_diffuseTechnique, technique);
}

void RendererMaterial::SetSpecularTechnique(AsciiString const& technique)
{
    SetValue(m_specularTechnique, technique);
}

// Assigns the fields directly, so the target's dirty flag stays as it was. With copyTextures false
// the target keeps its own diffuse, gloss and normal textures, their names and its texture-alpha
// flag; the toon and second diffuse textures are copied in both cases.
void RendererMaterial::MemberCopyTo(RendererMaterial& target, bool copyTextures) const
{
    target.m_name = m_name;
    target.m_alpha = m_alpha;
    target.m_ambientColour = m_ambientColour;
    target.m_ambientScale = m_ambientScale;
    target.m_diffuseColour = m_diffuseColour;
    target.m_twoSided = m_twoSided;
    target.m_reflectLevel = m_reflectLevel;
    target.m_specularColour = m_specularColour;
    target.m_specularScale = m_specularScale;
    target.m_specularPower = m_specularPower;
    target.m_useMaterialAlpha = m_useMaterialAlpha;
    target.m_useVertexAlpha = m_useVertexAlpha;
    target.m_selfIllumination = m_selfIllumination;
    target.m_canUseDepthWrites = m_canUseDepthWrites;
    target.m_uvScroll = m_uvScroll;
    target.m_rimColour = m_rimColour;
    target.m_rimScale = m_rimScale;
    target.m_rimPower = m_rimPower;
    target.m_toonTextureName = m_toonTextureName;
    target.m_toonTexture = m_toonTexture;
    target.m_secondDiffuseTextureName = m_secondDiffuseTextureName;
    target.m_secondDiffuseTexture = m_secondDiffuseTexture;
    target.m_diffuseTechnique = m_diffuseTechnique;
    target.m_specularTechnique = m_specularTechnique;
    target.m_thirdTechnique = m_thirdTechnique;
    target.m_useAlphaTest = m_useAlphaTest;
    if (!copyTextures)
    {
        return;
    }
    target.m_diffuseTextureName = m_diffuseTextureName;
    target.m_diffuseTexture = m_diffuseTexture;
    target.m_useTextureAlpha = m_useTextureAlpha;
    target.m_glossMapTexture = m_glossMapTexture;
    target.m_glossMapTextureName = m_glossMapTextureName;
    target.m_normalMapTexture = m_normalMapTexture;
    target.m_normalMapTextureName = m_normalMapTextureName;
}

// Differences in the material's name or dirty flag are ignored. The toon, second diffuse, gloss
// and normal textures must be the same objects and have equal names; the diffuse texture is
// matched by its name.
bool RendererMaterial::operator==(RendererMaterial const& other) const
{
    return m_alpha == other.m_alpha && m_ambientColour == other.m_ambientColour
           && m_ambientScale == other.m_ambientScale && m_diffuseColour == other.m_diffuseColour
           && m_diffuseTextureName.Equals(other.m_diffuseTextureName) && m_twoSided == other.m_twoSided
           && m_reflectLevel == other.m_reflectLevel && m_specularColour == other.m_specularColour
           && m_specularPower == other.m_specularPower && m_specularScale == other.m_specularScale
           && m_useTextureAlpha == other.m_useTextureAlpha && m_useVertexAlpha == other.m_useVertexAlpha
           && m_useMaterialAlpha == other.m_useMaterialAlpha && m_selfIllumination == other.m_selfIllumination
           && m_canUseDepthWrites == other.m_canUseDepthWrites && m_uvScroll.x == other.m_uvScroll.x
           && m_uvScroll.y == other.m_uvScroll.y && m_rimColour == other.m_rimColour
           && m_rimScale == other.m_rimScale && m_rimPower == other.m_rimPower
           && m_toonTextureName.Equals(other.m_toonTextureName) && m_toonTexture.Get() == other.m_toonTexture.Get()
           && m_secondDiffuseTextureName.Equals(other.m_secondDiffuseTextureName)
           && m_secondDiffuseTexture.Get() == other.m_secondDiffuseTexture.Get()
           && m_glossMapTextureName.Equals(other.m_glossMapTextureName)
           && m_glossMapTexture.Get() == other.m_glossMapTexture.Get()
           && m_normalMapTextureName.Equals(other.m_normalMapTextureName)
           && m_normalMapTexture.Get() == other.m_normalMapTexture.Get()
           && m_diffuseTechnique.Equals(other.m_diffuseTechnique)
           && m_specularTechnique.Equals(other.m_specularTechnique) && m_thirdTechnique.Equals(other.m_thirdTechnique)
           && m_useAlphaTest == other.m_useAlphaTest;
}

// Reads a block of key and value entries, each key a string whose prefix sets the value's form,
// and applies the ones it knows. Nothing is returned: a cut-short block shows in the cursor's
// overrun flag, which ReadModelFileChunks tests after the chunk.
void RendererMaterial::ParseMaterialData(RendererMaterial* material, ModelFileCursor& cursor, u8 const* limit)
{
    using namespace RendererMaterialLocal;
    // The block opens with a float that is read only to move the cursor to the first key.
    ReadFloat(&cursor);
    // Without an end marker the loop still stops at the limit or at the first read that does not
    // fit.
    while (cursor.position < limit && !cursor.overrun)
    {
        AsciiString const key = ReadString(&cursor);
        // Tested before the prefix, as the end marker has no value after it.
        if (Is(key, kBlockEnd))
        {
            return;
        }
        switch (ShapeOf(key))
        {
        case ENTRYSHAPE_COLOUR:
        {
            // Read before the key is compared, so an unknown rgb_ key still uses up its 12 bytes
            // and the next key lines up. The float, flag and string cases keep the same order.
            _Vector3<float> const colour = ReadColour3(&cursor);
            if (Is(key, "rgb_diffuseColourMod"))
            {
                material->SetDiffuseColour(colour);
            }
            else if (Is(key, "rgb_rimColourMod"))
            {
                material->SetValue(material->m_rimColour, colour);
            }
            else if (Is(key, "rgb_specularColourMod"))
            {
                material->SetSpecularColour(colour);
            }
            break;
        }
        case ENTRYSHAPE_FLOAT:
        {
            // Taken as stored, without the division the level chunks get: 0.5 here is what 50 is
            // there with a levelScale of 100.
            float const value = ReadFloat(&cursor);
            if (Is(key, "f_specularLevelMod"))
            {
                material->SetSpecularScale(value);
            }
            else if (Is(key, "f_specularPowMod"))
            {
                material->SetSpecularPower(value);
            }
            else if (Is(key, "f_alphaLevelMod"))
            {
                material->SetAlpha(value);
                // An alpha of 0.5 turns material alpha on; 1 turns it off again, even if an
                // earlier entry had set it.
                material->SetUseMaterialAlpha(value < 1.0f);
            }
            else if (Is(key, "f_U_uvScrollMod"))
            {
                // The U scroll is stored negated: the file gives it in the texture's direction.
                material->SetValue(material->m_uvScroll, _Vector2<float>(-value, material->m_uvScroll.y));
            }
            else if (Is(key, "f_V_uvScrollMod"))
            {
                material->SetValue(material->m_uvScroll, _Vector2<float>(material->m_uvScroll.x, value));
            }
            else if (Is(key, "f_rimPowerMod"))
            {
                material->SetValue(material->m_rimPower, value);
            }
            else if (Is(key, "f_rimScaleMod"))
            {
                material->SetValue(material->m_rimScale, value);
            }
            break;
        }
        case ENTRYSHAPE_FLAG:
        {
            // Flags are stored as floats: 1 gives true, while 0, a negative number or NaN gives
            // false. A read cut short yields 0 and so also gives false.
            bool const flag = ReadFloat(&cursor) > 0.0f;
            if (Is(key, "b_twoSidedMod"))
            {
                material->SetTwoSided(flag);
            }
            else if (Is(key, "b_textureAlphaMod"))
            {
                // Can clear the flag as well as set it, unlike the alpha chunk of
                // ReadModelMaterialChunk.
                material->SetUseTextureAlpha(flag);
            }
            else if (Is(key, "b_alphaTestMod"))
            {
                material->SetUseAlphaTest(flag);
            }
            break;
        }
        case ENTRYSHAPE_STRING:
        {
            AsciiString const value = ReadString(&cursor);
            if (Is(key, "s_Matname"))
            {
                material->SetName(value);
            }
            else if (Is(key, "s_DiffuseTex"))
            {
                material->SetDiffuseTextureName(Is(value, kNone) ? AsciiString() : value);
            }
            else if (Is(key, "s_ToonTex"))
            {
                material->SetToonTextureName(value);
            }
            else if (Is(key, "s_SecondDiffuseTex"))
            {
                material->SetSecondDiffuseTextureName(value);
            }
            else if (Is(key, "s_GlossMapTex"))
            {
                material->SetGlossMapTextureName(value);
            }
            else if (Is(key, "s_NormalMapTex"))
            {
                material->SetNormalMapTextureName(value);
            }
            else if (Is(key, "s_diffuseMethodMod"))
            {
                // The value fullbright is not kept as a technique: it sets self-illumination to 1
                // and leaves the diffuse technique as it was.
                if (Is(value, kFullbrightMethod))
                {
                    material->SetSelfIllumination(kFullbright);
                }
                else
                {
                    material->SetDiffuseTechnique(value);
                }
            }
            else if (Is(key, "s_specularMethodMod"))
            {
                material->SetSpecularTechnique(value);
            }
            break;
        }
        case ENTRYSHAPE_NONE:
            // Nothing is consumed, so the next key is read right behind this one. An empty key
            // from a failed read also ends here, and the loop condition then stops the loop.
            break;
        }
    }
}

} // namespace Vantle
