#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/base/SmartPtr.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "core/text/AsciiString.h"
#include "renderer/Texture2D.h"

namespace Vantle
{

struct ModelFileCursor;

namespace Renderer
{
class Scenegraph;
class DrawSurface_Ref;
} // namespace Renderer

/// How one surface of a 3D model looks: colours, specular and rim lighting, alpha behaviour, UV
/// scrolling, five texture names with their loaded textures and the shading technique names.
/// Setters store a value only when it differs and then mark the material dirty, so shaders are
/// rebuilt lazily at the next refresh. The virtual operations are what the scenegraph drives;
/// the base class does nothing in them.
class RendererMaterial : public virtual ReferenceCounter
{
public:
    enum RenderPass : int
    {
        RenderPass_ForwardLit = 0,
        RenderPass_DepthMap = 1,
        RenderPass_Wireframe = 2,
    };

    RendererMaterial();
    ~RendererMaterial() override;

    virtual void Load(Renderer::Scenegraph* scenegraph, bool deferPrograms, bool force);
    virtual bool UsedInRenderPass(RenderPass pass);
    virtual void PreRender(RenderPass pass);
    virtual void Render(RenderPass pass, Renderer::Scenegraph* scenegraph, Renderer::DrawSurface_Ref* surface);
    virtual void ReservedHook();
    virtual bool NeedsAlphaThisFrame();
    virtual bool CanUseDepthWritesThisFrame();
    /// True while either UV scroll component is non-zero.
    virtual bool NeedsUVOffsetsThisFrame();
    /// True while the rim scale is non-zero.
    virtual bool NeedsRimShadingThisFrame();
    /// Rebuilds shader defines and programs; the base has none and answers true.
    virtual bool RefreshShaders(bool force, bool deferPrograms);
    virtual void DeleteVBO();
    virtual void CalculateShaderDefines();
    virtual int GetNumOmniLights();
    virtual void SetNumOmniLights(int count);
    virtual int GetNumCompiledOmniLights();
    virtual void SetNumCompiledOmniLights(int count);

    void SetName(AsciiString const& name);
    void SetSpecularScale(float value);
    void SetSpecularPower(float value);
    void SetSelfIllumination(float value);
    void SetSpecularColour(_Vector3<float> const& colour);
    void SetAmbientColour(_Vector3<float> const& colour);
    void SetDiffuseColour(_Vector3<float> const& colour);
    void SetAmbientScale(float value);
    /// Stores "none" like any other name (the material data reader maps it to empty itself).
    void SetDiffuseTextureName(AsciiString const& name);
    /// These four treat "none" as clearing a name that is set.
    void SetToonTextureName(AsciiString const& name);
    void SetSecondDiffuseTextureName(AsciiString const& name);
    void SetGlossMapTextureName(AsciiString const& name);
    void SetNormalMapTextureName(AsciiString const& name);
    void SetReflectLevel(float value);
    void SetAlpha(float value);
    void SetTwoSided(bool value);
    void SetUseTextureAlpha(bool value);
    void SetUseMaterialAlpha(bool value);
    void SetUseVertexAlpha(bool value);
    void SetUseAlphaTest(bool value);
    /// Texture setters compare by pointer.
    void SetDiffuseTexture(SmartPtr<Texture2D> const& texture);
    void SetToonTexture(SmartPtr<Texture2D> const& texture);
    void SetSecondDiffuseTexture(SmartPtr<Texture2D> const& texture);
    void SetGlossMapTexture(SmartPtr<Texture2D> const& texture);
    void SetNormalMapTexture(SmartPtr<Texture2D> const& texture);
    void SetDiffuseTechnique(AsciiString const& technique);
    void SetSpecularTechnique(AsciiString const& technique);
    /// Stores the flag whatever it was.
    void SetDirty(bool dirty) { m_dirty = dirty; }

    AsciiString const& GetName() const { return m_name; }
    /// Specular level; the material is specular above 0.01.
    float GetSpecularScale() const { return m_specularScale; }
    float GetSpecularPower() const { return m_specularPower; }
    /// 1.0 is fullbright; below 0.01 the scene's image-based lighting applies.
    float GetSelfIllumination() const { return m_selfIllumination; }
    _Vector3<float> const& GetRimColour() const { return m_rimColour; }
    float GetRimScale() const { return m_rimScale; }
    float GetRimPower() const { return m_rimPower; }
    _Vector3<float> const& GetSpecularColour() const { return m_specularColour; }
    float GetAmbientScale() const { return m_ambientScale; }
    _Vector3<float> const& GetAmbientColour() const { return m_ambientColour; }
    /// Multiplier of the diffuse texture.
    _Vector3<float> const& GetDiffuseColour() const { return m_diffuseColour; }
    /// Texture paths; empty means no texture.
    AsciiString const& GetDiffuseTextureName() const { return m_diffuseTextureName; }
    AsciiString const& GetSecondDiffuseTextureName() const { return m_secondDiffuseTextureName; }
    AsciiString const& GetToonTextureName() const { return m_toonTextureName; }
    AsciiString const& GetGlossMapTextureName() const { return m_glossMapTextureName; }
    AsciiString const& GetNormalMapTextureName() const { return m_normalMapTextureName; }
    /// (U, V) texture scroll.
    _Vector2<float> const& GetUVScroll() const { return m_uvScroll; }
    float GetAlpha() const { return m_alpha; }
    float GetReflectLevel() const { return m_reflectLevel; }
    /// No back-face culling.
    bool IsTwoSided() const { return m_twoSided; }
    /// Set by every change since shaders were last refreshed.
    bool IsDirty() const { return m_dirty; }
    bool GetUseAlphaTest() const { return m_useAlphaTest; }
    /// Alpha from the diffuse texture.
    bool GetUseTextureAlpha() const { return m_useTextureAlpha; }
    /// Alpha from the alpha field.
    bool GetUseMaterialAlpha() const { return m_useMaterialAlpha; }
    /// Alpha from the vertex colours.
    bool GetUseVertexAlpha() const { return m_useVertexAlpha; }
    bool GetCanUseDepthWrites() const { return m_canUseDepthWrites; }
    SmartPtr<Texture2D> const& GetDiffuseTexture() const { return m_diffuseTexture; }
    SmartPtr<Texture2D> const& GetSecondDiffuseTexture() const { return m_secondDiffuseTexture; }
    SmartPtr<Texture2D> const& GetToonTexture() const { return m_toonTexture; }
    SmartPtr<Texture2D> const& GetNormalMapTexture() const { return m_normalMapTexture; }
    SmartPtr<Texture2D> const& GetGlossMapTexture() const { return m_glossMapTexture; }
    AsciiString const& GetDiffuseTechnique() const { return m_diffuseTechnique; }
    /// The scene materials test it for "imagebasedperpixel_faceted" and "mathbasedperpixel".
    AsciiString const& GetSpecularTechnique() const { return m_specularTechnique; }

    /// Copies every value but the dirty flag into target; the diffuse texture and its name, the
    /// texture-alpha flag and the gloss and normal maps with their names only with copyTextures.
    void MemberCopyTo(RendererMaterial& target, bool copyTextures) const;
    /// Equal in every value that changes how the surface looks: the name and the diffuse texture
    /// pointer are not compared, nor the dirty flag.
    bool operator==(RendererMaterial const& other) const;
    bool operator!=(RendererMaterial const& other) const { return !(*this == other); }

    /// Reads one material data block at the cursor into material: a leading float, then keyed
    /// entries until "MatEnd" or the limit. Leaves the cursor after the block; a block that runs
    /// past the data leaves the cursor's overrun flag set.
    static void ParseMaterialData(RendererMaterial* material, ModelFileCursor& cursor, u8 const* limit);

protected:
    /// Stores a changed float and marks the material dirty.
    void SetValue(float& field, float value);
    void SetValue(bool& field, bool value);
    void SetValue(_Vector3<float>& field, _Vector3<float> const& value);
    void SetValue(_Vector2<float>& field, _Vector2<float> const& value);
    void SetValue(AsciiString& field, AsciiString const& value);
    void SetValue(SmartPtr<Texture2D>& field, SmartPtr<Texture2D> const& value);
    /// The name setters where "none" clears a name that is set.
    void SetTextureNameClearedByNone(AsciiString& field, AsciiString const& name);

    AsciiString m_name;
    float m_specularScale;
    float m_specularPower;
    float m_selfIllumination;
    _Vector3<float> m_rimColour;
    float m_rimScale;
    float m_rimPower;
    _Vector3<float> m_specularColour;
    float m_ambientScale;
    _Vector3<float> m_ambientColour;
    _Vector3<float> m_diffuseColour;
    AsciiString m_diffuseTextureName;
    AsciiString m_secondDiffuseTextureName;
    AsciiString m_toonTextureName;
    AsciiString m_glossMapTextureName;
    AsciiString m_normalMapTextureName;
    _Vector2<float> m_uvScroll;
    float m_alpha;
    float m_reflectLevel;
    bool m_twoSided;
    bool m_dirty;
    bool m_useAlphaTest;
    bool m_useTextureAlpha;
    bool m_useMaterialAlpha;
    bool m_useVertexAlpha;
    bool m_canUseDepthWrites;
    SmartPtr<Texture2D> m_diffuseTexture;
    SmartPtr<Texture2D> m_secondDiffuseTexture;
    SmartPtr<Texture2D> m_toonTexture;
    SmartPtr<Texture2D> m_normalMapTexture;
    SmartPtr<Texture2D> m_glossMapTexture;
    AsciiString m_diffuseTechnique;
    AsciiString m_specularTechnique;
    /// A third technique name: nothing sets it; it is only copied and compared.
    AsciiString m_thirdTechnique;
};

} // namespace Vantle
