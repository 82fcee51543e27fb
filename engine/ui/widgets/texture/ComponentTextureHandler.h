#pragma once

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/math/VantleRectangleT.h"
#include "core/math/Vector2.h"
#include "core/text/AsciiString.h"
#include "gamecore/GameCoreEntityWeakPtr.h"
#include "renderer/2D/GameTextureContainer.h"
#include "renderer/2D/Texture2DContainer.h"
#include "renderer/2D/VertBatchBlendMode.h"
#include "renderer/Texture.h"
#include "renderer/Texture2D.h"
#include "renderer/VantleCamera.h"
#include "ui/UIPlaceholderTextureType.h"

#include <memory>

namespace Vantle
{

class Component;
class ComponentDrawLayer;
class TextureAtlas;
class VectorImageQuad;
struct TextureAtlasRec;

/// The texture source a widget embeds: it decides what a texture name denotes (the placeholder,
/// a vector image, an atlas entry, a layer's render target or a texture file), loads it on
/// request and gives the widget what the batch draws with, the texture's size and the UV
/// rectangle of a region. Main thread.
class ComponentTextureHandler
{
public:
    /// What the batch draws with: the handler's texture, its UVs taken as final.
    typedef Texture2DContainer TextureContainer;

    ComponentTextureHandler();
    ~ComponentTextureHandler();
    /// Copies every field but the vector image, which the copy loads afresh (it is marked dirty).
    ComponentTextureHandler(ComponentTextureHandler const& other);
    ComponentTextureHandler& operator=(ComponentTextureHandler const& other);

    // Set-up.

    void SetParentComponent(Component* component);
    /// Trims and normalises the name; "atlas#entry" names an atlas entry. Never loads.
    void SetTextureName(AsciiString const& name);
    void SetTextureAtlasName(AsciiString const& name);
    AsciiString const& GetTextureName() const { return m_textureName; }
    AsciiString const& GetTextureAtlasName() const { return m_atlasName; }
    AsciiString const& GetLoadedTextureName() const { return m_loadedTextureName; }
    void SetForceNoMipMaps(bool force);
    void SetWrappingEnabled(bool wrapping);
    void SetPow2RescaleMethod(Texture::Pow2RescaleMethod method);
    Texture::Pow2RescaleMethod GetPow2RescaleMethod() const { return m_rescaleMethod; }
    void SetSupportsSvg(bool supports) { m_supportsSvg = supports; }
    void SetPlaceholderTextureType(UIPlaceholderTextureType type) { m_placeholderType = type; }
    void SetTextureDirty() { m_textureDirty = true; }
    bool IsTextureDirty() const { return m_textureDirty; }
    /// Shows the given texture instead of a named one; the names stay.
    void SetTexturePtr(SmartPtr<Texture2D> const& texture);
    void SetSvgTranslation(_Vector2<float> const& translation);
    void SetSvgSize(_Vector2<float> const& size);
    void SetSvgRotation(float rotation);

    // Loading.

    /// Resolves the name and loads it; false when nothing can be shown.
    bool LoadTexture();
    void UnloadTexture();

    // Queries.

    bool IsLoaded() const;
    bool IsSvg() const { return m_isSvg; }
    bool IsRenderTarget() const { return m_isRenderTarget; }
    VectorImageQuad* GetSvgQuadPtr() const { return m_svgQuad.get(); }
    TextureAtlasRec const* GetAtlasRec() const { return m_atlasEntry; }
    unsigned int GetTextureWidth() const;
    unsigned int GetTextureHeight() const;
    SmartPtr<Texture2D> const& GetTexturePtr() const { return m_texture; }
    /// The container with its texture refreshed; null when it has none.
    GameTextureContainer const* GetGameTextureContainer();
    /// (0, 0, 1, 1) unless a padded texture holds its image in part of it; true when r is unit.
    bool GetUVBoundsAreUnit(VantleRectangleT<float>& r) const;
    /// The UV rectangle (left, top, right, bottom) of the region at pos with size, both in the
    /// image's unit space.
    VantleRectangleT<float> GetCalculatedUVBounds(_Vector2<float> pos, _Vector2<float> size) const;
    AsciiString ToString() const;

    /// The owner writes it and passes it to its draws.
    VertBatchBlendMode m_blendMode;

private:
    /// A camera that carries the UI's view and projection for rasterising vector images.
    class SvgCamera : public VantleCamera
    {
    public:
        void SetMatrices(_Matrix44<float> const& view, _Matrix44<float> const& projection)
        {
            m_viewMatrix = view;
            m_projectionMatrix = projection;
        }
    };

    /// The UI manager's change events: a changed file of the shown texture or atlas makes the
    /// handler dirty, so that the owner's next update loads it again.
    void OnTextureAssetChanged(AsciiString const& name);
    void OnTextureAtlasAssetChanged(AsciiString const& name);
    /// Under the cached-textures lock; nothing once the UI manager is gone.
    void UnregisterAssetChangeCallbacks();
    /// Replaces any registered callback by the atlas's (true) or the texture's.
    void RegisterAssetChangeCallback(bool atlas);

    bool TryLoadSvg();
    bool LoadFromTextureAtlasName(AsciiString const& atlasName, AsciiString const& entryName);
    bool TryLoadRT();
    bool TryLoadTex();
    void SetTexturePtrInternal(SmartPtr<Texture2D> const& texture);
    void UpdateRenderTargetPtr();
    void CopyFrom(ComponentTextureHandler const& other);

    AsciiString m_textureName;
    AsciiString m_atlasName;
    Texture::Pow2RescaleMethod m_rescaleMethod;
    bool m_supportsSvg;
    bool m_textureDirty;
    UIPlaceholderTextureType m_placeholderType;
    AsciiString m_loadedTextureName;
    SmartPtr<Texture2D> m_texture;
    bool m_forceNoMipMaps;
    bool m_isSvg;
    std::unique_ptr<VectorImageQuad> m_svgQuad;
    SvgCamera m_svgCamera;
    _Vector2<float> m_svgTranslation;
    _Vector2<float> m_svgSize;
    float m_svgRotation;
    SmartPtr<TextureAtlas> m_atlas;
    u32 m_atlasEntryWidth;
    u32 m_atlasEntryHeight;
    /// Not owned: the atlas owns its entries.
    TextureAtlasRec const* m_atlasEntry;
    bool m_isRenderTarget;
    /// Not owned: layers belong to their draw-layer source.
    ComponentDrawLayer* m_renderTargetLayer;
    TextureContainer m_container;
    bool m_wrappingEnabled;
    GameCore::GameCoreEntityWeakPtr<Component> m_parent;
};

} // namespace Vantle
